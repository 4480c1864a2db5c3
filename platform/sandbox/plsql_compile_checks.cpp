// What Oracle's compiler refuses although the grammar allows it, found
// while a unit is translated: a value of the wrong type (PLS-00382), a name
// declared twice and then used (PLS-00371), a package body that does not
// define what its specification declares (PLS-00323); and the one syntax
// error Oracle repairs to go on parsing, a missing ";".
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "sandbox/plsql_body.h"
#include "sandbox/plsql_spec_registry.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

std::string Squeezed(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// Words that join operands into a condition.
bool LogicWord(const Toks& t, int i)
{
    static const std::set<std::string> words = {"AND", "OR", "NOT", "IS", "LIKE", "BETWEEN", "IN"};
    return t[i].k == K::Ident && words.count(Upper(t[i].text));
}

// Words that start a statement or end a list of them: met inside a simple
// statement they mean its ";" is missing.
const std::set<std::string>& StatementWords()
{
    static const std::set<std::string> w = {"BEGIN", "DECLARE", "IF", "ELSIF", "LOOP", "WHILE", "EXCEPTION",
                                            "RAISE", "RETURN", "EXIT", "CONTINUE", "FOR", "OPEN", "FETCH",
                                            "CLOSE", "COMMIT", "ROLLBACK", "NULL"};
    return w;
}

bool Comparison(const Tok& k)
{
    static const std::set<std::string> ops = {"=", "<", ">", "<=", ">=", "<>", "!=", "~=", "^="};
    return k.k == K::Op && ops.count(k.text);
}

}  // namespace

std::string HeaderOf(const RoutineInfo& r)
{
    std::string h = r.function ? "FUNCTION(" : "PROCEDURE(";
    for (const Param& p : r.params)
        h += Squeezed(p.name) + " " + p.mode + " " + Squeezed(p.oracle) + ",";
    h += ")";
    if (r.function)
        h += "RETURN " + Squeezed(r.return_oracle);
    return h;
}

void KeepSyntaxErrorsOnly(std::vector<SyntaxError>& errors)
{
    auto syntax = [](const SyntaxError& e) { return e.number == 103; };
    if (std::any_of(errors.begin(), errors.end(), syntax))
        errors.erase(std::remove_if(errors.begin(), errors.end(), [&](const SyntaxError& e) { return !syntax(e); }),
                     errors.end());
}

bool StatementsIgnoredOnly(const std::vector<SyntaxError>& errors)
{
    auto ignored = [](const SyntaxError& e) {
        return e.number == 0 && (e.text == "PL/SQL: Statement ignored" || e.text == "PL/SQL: SQL Statement ignored" ||
                                 e.text == "PL/SQL: Item ignored");
    };
    if (errors.empty())
        return false;
    size_t k = 0;
    while (k < errors.size()) {
        // A string length out of range stands alone, and so do a bad bind
        // variable (its statement is left out), a NOT NULL variable
        // without a value and a package body's missing member (its other
        // errors are still the server's to find).
        if (errors[k].number == 215 || errors[k].number == 49 || errors[k].number == 218 || errors[k].number == 323) {
            ++k;
            continue;
        }
        if (k + 1 >= errors.size() || !ignored(errors[k]) || ignored(errors[k + 1]) || errors[k + 1].number == 103 ||
            errors[k + 1].number == 0)
            return false;
        k += 2;
    }
    return true;
}

bool BodyTranslator::SyntaxFailed() const
{
    return std::any_of(errors.begin(), errors.end(), [](const SyntaxError& e) { return e.number == 103; });
}

void BodyTranslator::CheckMembersDefined(const PackageSpec& spec, const std::vector<RoutineInfo>& defined)
{
    if (SyntaxFailed())
        return;
    std::multiset<std::string> headers;
    for (const RoutineInfo& r : defined)
        headers.insert(r.name + ":" + HeaderOf(r));
    for (const PackageSpec::Member& m : spec.members) {
        if (m.header == "CURSOR") {
            auto cursor = own_.cursors.find(m.name);
            if (cursor != own_.cursors.end() && !cursor->second.empty())
                continue;
        }
        auto it = headers.find(m.name + ":" + m.header);
        if (it != headers.end()) {
            headers.erase(it);
            continue;
        }
        // Reported against the body, at the declaration in the specification.
        SyntaxError e;
        e.line = m.line;
        e.column = m.column;
        e.number = 323;
        e.text = "PLS-00323: subprogram or cursor '" + m.name +
                 "' is declared in a package specification and must be defined in the package body";
        errors.push_back(e);
    }
}

BodyTranslator::ValueKind BodyTranslator::KindOfType(const std::string& server_type)
{
    std::string t = Lower(server_type);
    t = t.substr(0, t.find('('));
    static const std::set<std::string> numbers = {"numeric", "integer", "int", "int4", "int8", "bigint",
                                                  "smallint", "float8", "float4", "real", "decimal",
                                                  "double precision"};
    if (numbers.count(t))
        return ValueKind::kNumber;
    if (t == "oracle.date" || t == "date" || StartsWith(t, "timestamp"))
        return ValueKind::kDate;
    if (t == "boolean")
        return ValueKind::kBoolean;
    if (t == "varchar" || t == "text" || t == "bpchar" || t == "char" || StartsWith(t, "character") ||
        t == "oracle.varchar2")
        return ValueKind::kText;
    return ValueKind::kUnknown;
}

BodyTranslator::ValueKind BodyTranslator::KindOfResult(const std::string& result) const
{
    ValueKind kind = KindOfOracleType(result);
    // A column's %TYPE (table.column, of the unit's owner): the column's
    // type, as the server keeps it.
    const size_t pct = result.rfind("%TYPE");
    if (kind != ValueKind::kUnknown || !session_.column_type || pct == std::string::npos ||
        pct + 5 != result.size() || result.find('"') != std::string::npos)
        return kind;
    const std::string path = result.substr(0, pct);
    const size_t dot = path.find('.');
    if (dot == std::string::npos || path.find('.', dot + 1) != std::string::npos)
        return kind;
    const std::string owner = ctx_.owner.empty() ? Upper(session_.user) : ctx_.owner;
    return KindOfType(ColumnType(QuotedName(owner) + "." + QuotedName(path.substr(0, dot)), path.substr(dot + 1)));
}

BodyTranslator::ValueKind BodyTranslator::KindOfExpr(int b, int e) const
{
    std::vector<int> s = SigIndexes(t_, b, e);
    while (s.size() >= 2 && t_[s.front()].k == K::LParen && Match(t_, s.front()) == s.back())
        s = SigIndexes(t_, s.front() + 1, s.back());
    if (s.empty() || W(s[0], "CASE"))
        return ValueKind::kUnknown;
    // A scalar subquery: its one column's.
    if (W(s[0], "SELECT"))
        return KindOfSelectItem(s[0], "");
    // At the top level a comparison or a logical word makes a condition, and
    // || a string; what parentheses or CASE ... END hold is their own.
    bool condition = false, concatenation = false;
    int cases = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        if (t_[s[k]].k == K::LParen) {
            int close = Match(t_, s[k]);
            while (k + 1 < s.size() && s[k + 1] <= close)
                ++k;
            continue;
        }
        if (W(s[k], "CASE") || (W(s[k], "END") && cases > 0)) {
            cases += W(s[k], "CASE") ? 1 : -1;
            continue;
        }
        if (cases > 0)
            continue;
        condition = condition || Comparison(t_[s[k]]) || LogicWord(t_, s[k]);
        concatenation = concatenation || (t_[s[k]].k == K::Op && t_[s[k]].text == "||");
    }
    if (condition)
        return ValueKind::kBoolean;
    if (concatenation)
        return ValueKind::kText;
    const Tok& first = t_[s[0]];
    if (s.size() == 1) {
        if (first.k == K::Number)
            return ValueKind::kNumber;
        if (first.k == K::String)
            return ValueKind::kText;
        if (first.k != K::Ident && first.k != K::QIdent)
            return ValueKind::kUnknown;
        std::string name = NameOf(first);
        if (const Scope* sc = FindVar(name))
            return KindOfType(ResolvedType(sc->vars.at(name)));
        for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
            if (ps && ps->variables.count(name))
                return KindOfType(ResolvedType(ps->variables.at(name)));
        if (first.k == K::QIdent)
            return ValueKind::kUnknown;
        if (name == "TRUE" || name == "FALSE")
            return ValueKind::kBoolean;
        if (name == "SYSDATE" || name == "SYSTIMESTAMP" || name == "CURRENT_DATE" || name == "CURRENT_TIMESTAMP" ||
            name == "LOCALTIMESTAMP")
            return ValueKind::kDate;
        return KindOfCall(s);
    }
    if (ValueKind called = KindOfCall(s); called != ValueKind::kUnknown)
        return called;
    if (ValueKind computed = KindOfArithmetic(s); computed != ValueKind::kUnknown)
        return computed;
    // A field of a record of a table's %ROWTYPE or of a RECORD type, or of
    // a record of a query's rows.
    if (s.size() == 3 && t_[s[1]].k == K::Dot && (first.k == K::Ident || first.k == K::QIdent) &&
        (t_[s[2]].k == K::Ident || t_[s[2]].k == K::QIdent))
        if (const Scope* sc = FindVar(NameOf(first))) {
            ValueKind field = KindOfType(ResolvedType(FieldType(sc->vars.at(NameOf(first)), NameOf(t_[s[2]]))));
            return field != ValueKind::kUnknown ? field : KindOfRowField(NameOf(first), NameOf(t_[s[2]]));
        }
    // A built-in function of one result type, not hidden by a routine of the
    // same name.
    if (first.k != K::Ident || s.size() < 3 || t_[s[1]].k != K::LParen || Match(t_, s[1]) != s.back())
        return ValueKind::kUnknown;
    std::string name = NameOf(first);
    if (FindVar(name) || UserFunction(name) || LocalRoutine(name))
        return ValueKind::kUnknown;
    static const std::set<std::string> dates = {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY", "TO_TIMESTAMP"};
    static const std::set<std::string> texts = {"TO_CHAR", "UPPER", "LOWER", "INITCAP", "SUBSTR", "LPAD",
                                                "RPAD", "REPLACE", "CHR"};
    static const std::set<std::string> numbers = {"TO_NUMBER", "LENGTH", "INSTR", "MONTHS_BETWEEN"};
    if (dates.count(name))
        return ValueKind::kDate;
    if (texts.count(name))
        return ValueKind::kText;
    if (numbers.count(name))
        return ValueKind::kNumber;
    return KindOfBuiltin(s);
}

namespace {

// "A"."B" -> B: the last name of a quoted path, and the path before it.
bool SplitLast(const std::string& path, std::string& before, std::string& last)
{
    size_t dot = path.rfind("\".\"");
    if (dot == std::string::npos || path.size() < dot + 4 || path.back() != '"')
        return false;
    before = path.substr(0, dot + 1);
    last = path.substr(dot + 3, path.size() - dot - 4);
    return last.find('"') == std::string::npos;
}

}  // namespace

std::string BodyTranslator::ResolvedType(const std::string& type) const
{
    const std::string pct = "%TYPE";
    std::string table, column;
    if (!session_.column_type || type.size() <= pct.size() ||
        type.compare(type.size() - pct.size(), pct.size(), pct) != 0 ||
        !SplitLast(type.substr(0, type.size() - pct.size()), table, column))
        return type;
    std::string resolved = ColumnType(table, column);
    return resolved.empty() ? type : resolved;
}

std::string BodyTranslator::ColumnType(const std::string& table, const std::string& column) const
{
    auto key = std::make_pair(table, column);
    auto it = column_types_.find(key);
    if (it == column_types_.end())
        it = column_types_.emplace(key, session_.column_type(table, column)).first;
    return it->second;
}

std::string BodyTranslator::FieldType(const std::string& record, const std::string& field) const
{
    const std::string pct = "%ROWTYPE";
    // A record of a RECORD type declared in the unit: its field's declared type.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto type = it->fields.find(record);
        if (type == it->fields.end())
            continue;
        auto f = type->second.find(field);
        return f == type->second.end() ? "" : f->second;
    }
    if (!session_.column_type || record.size() <= pct.size() ||
        record.compare(record.size() - pct.size(), pct.size(), pct) != 0 || record.front() != '"')
        return "";
    return ColumnType(record.substr(0, record.size() - pct.size()), field);
}

BodyTranslator::ValueKind BodyTranslator::KindOfOracleType(const std::string& squeezed)
{
    static const std::map<std::string, ValueKind> kinds = {
        {"NUMBER", ValueKind::kNumber},      {"INTEGER", ValueKind::kNumber},
        {"PLS_INTEGER", ValueKind::kNumber}, {"BINARY_INTEGER", ValueKind::kNumber},
        {"NATURAL", ValueKind::kNumber},     {"POSITIVE", ValueKind::kNumber},
        {"FLOAT", ValueKind::kNumber},       {"BINARY_DOUBLE", ValueKind::kNumber},
        {"DATE", ValueKind::kDate},          {"TIMESTAMP", ValueKind::kDate},
        {"VARCHAR2", ValueKind::kText},      {"VARCHAR", ValueKind::kText},
        {"CHAR", ValueKind::kText},          {"STRING", ValueKind::kText},
        {"CLOB", ValueKind::kText},          {"BOOLEAN", ValueKind::kBoolean}};
    auto it = kinds.find(squeezed.substr(0, squeezed.find('(')));
    return it == kinds.end() ? ValueKind::kUnknown : it->second;
}

BodyTranslator::ValueKind BodyTranslator::KindOfCall(const std::vector<int>& s) const
{
    auto name_at = [&](size_t k) { return k < s.size() && (t_[s[k]].k == K::Ident || t_[s[k]].k == K::QIdent); };
    if (!name_at(0))
        return ValueKind::kUnknown;
    std::string package, function;
    size_t k = 1;
    if (s.size() >= 3 && t_[s[1]].k == K::Dot && name_at(2)) {
        package = NameOf(t_[s[0]]);
        function = NameOf(t_[s[2]]);
        k = 3;
    } else {
        function = NameOf(t_[s[0]]);
    }
    if ((k < s.size() && (t_[s[k]].k != K::LParen || Match(t_, s[k]) != s.back())) ||
        (t_[s[0]].k == K::Ident && function == "NULL"))
        return ValueKind::kUnknown;
    // A variable or a record comes first, then a routine of the unit's own.
    if (FindVar(package.empty() ? function : package))
        return ValueKind::kUnknown;
    if (package.empty() && LocalRoutine(function)) {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
            if (it->routines.count(function)) {
                auto r = it->returns.find(function);
                return r == it->returns.end() ? ValueKind::kUnknown : KindOfResult(Squeezed(r->second));
            }
        return ValueKind::kUnknown;
    }
    // Inside a type body a method of the type comes before a stored function.
    if (package.empty() && spec_ && spec_->methods.count(function))
        return ValueKind::kUnknown;
    const PackageSpec* spec = nullptr;
    if (!ctx_.package.empty() && (package.empty() || package == ctx_.package))
        spec = spec_;  // a package body's own members (private ones are not known here)
    else if (package.empty())
        spec = SpecOf(ctx_.owner, function);
    else
        spec = SpecOf(ctx_.owner, package);
    if (!spec)
        return ValueKind::kUnknown;
    ValueKind kind = ValueKind::kUnknown;
    for (const PackageSpec::Member& m : spec->members) {
        if (m.name != function)
            continue;
        size_t r = m.header.rfind(")RETURN ");
        if (!StartsWith(m.header, "FUNCTION(") || r == std::string::npos)
            return ValueKind::kUnknown;
        ValueKind this_one = KindOfResult(m.header.substr(r + 8));
        if (this_one == ValueKind::kUnknown || (kind != ValueKind::kUnknown && kind != this_one))
            return ValueKind::kUnknown;
        kind = this_one;
    }
    return kind;
}

void BodyTranslator::CheckValueType(int stmt, int b, int e, const std::string& target, bool item)
{
    ValueKind to = KindOfType(ResolvedType(target));
    ValueKind from = KindOfExpr(b, e);
    if (to == ValueKind::kUnknown || from == ValueKind::kUnknown || from == to)
        return;
    // PL/SQL converts text to and from numbers and dates, and numbers and
    // dates to text; nothing else.
    if (from == ValueKind::kText && to != ValueKind::kBoolean)
        return;
    if (to == ValueKind::kText && from != ValueKind::kBoolean)
        return;
    int at = b;
    while (at < e && t_[at].k != K::Ident && t_[at].k != K::QIdent && t_[at].k != K::Number &&
           t_[at].k != K::String && t_[at].k != K::LParen && t_[at].k != K::Op && t_[at].k != K::Bind)
        ++at;
    if (item)
        IgnoreItem(stmt, at, 382, "PLS-00382: expression is of wrong type");
    Semantic(stmt, at, 382, "expression is of wrong type");
}

void BodyTranslator::CheckCondition(int stmt, int b, int e)
{
    ValueKind kind = KindOfExpr(b, e);
    if (kind == ValueKind::kUnknown || kind == ValueKind::kBoolean)
        return;
    int at = b;
    while (at < e && (t_[at].k == K::Space || t_[at].k == K::Comment))
        ++at;
    Semantic(stmt, at, 382, "expression is of wrong type");
}

void BodyTranslator::MissingSemicolon(int at, int last, bool call)
{
    // What could have followed the last token: Oracle lists it.
    std::string expecting;
    const Tok& l = t_[last];
    bool name = l.k == K::Ident || l.k == K::QIdent;
    if ((W(last, "NULL") && statement_at_ == last) || (W(last, "IF") && W(PrevSig(t_, last), "END")))
        expecting = "\n\n   ;";
    else if (call)
        expecting = name ? "\n\n   := . ( @ % ;" : "\n\n   := . ( % ;";
    else
        expecting = std::string(name ? "\n\n   . ( * @ % & = - + ; < / > at in is mod remainder not rem\n"
                                     : l.k == K::RParen ? "\n\n   . ( * % & = - + ; < / > at in is mod remainder not rem\n"
                                                        : "\n\n   * & = - + ; < / > at in is mod remainder not rem\n") +
                    "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
                    "   like4 likec between || multiset member submultiset";
    std::string symbol = Symbol(t_, at);
    Note(at, 103, "PLS-00103: Encountered the symbol \"" + symbol + "\" when expecting one of the following:" +
                      expecting + "\nThe symbol \";\" was substituted for \"" + symbol + "\" to continue.");
}

int BodyTranslator::ResumeAfter(int i, int at) const
{
    int n = static_cast<int>(t_.size());
    // A run of statements translated together: the one the error is in.
    while (i < n && at > i && StatementEnd(i) < at)
        i = Next(StatementEnd(i));
    static const std::set<std::string> compound = {"IF", "LOOP", "WHILE", "FOR", "FORALL", "CASE", "BEGIN", "DECLARE"};
    if (i >= n || at < i || t_[i].k != K::Ident || compound.count(Upper(t_[i].text)))
        return -1;
    int semi = SkipTo(i, K::Semi);
    if (semi >= n || at > semi)
        return -1;
    // Words that open or close a block or a branch mean the statement ran
    // into its neighbours: where it ends is not known. CASE ... END inside
    // an expression is the statement's own.
    static const std::set<std::string> structure = {"BEGIN", "DECLARE", "IF",   "LOOP",  "ELSIF",    "ELSE",
                                                    "WHEN",  "THEN",    "END",  "WHILE", "EXCEPTION"};
    int cases = 0;
    for (int k = Next(i); k < semi; k = Next(k)) {
        if (W(k, "CASE"))
            ++cases;
        else if (cases > 0 && W(k, "END"))
            --cases;
        else if (cases == 0 && t_[k].k == K::Ident && structure.count(Upper(t_[k].text)))
            return -1;
    }
    return Next(semi);
}

void BodyTranslator::MissingFinalSemicolon(int end)
{
    int n = static_cast<int>(t_.size());
    if (end >= n || !W(end, "END"))
        return;
    int last = end, k = Next(end);
    bool named = k < n && (t_[k].k == K::Ident || t_[k].k == K::QIdent);
    if (named) {
        last = k;
        k = Next(k);
    }
    if (k < n)
        return;
    // Reported just past the last word, where the file ends.
    SyntaxError e;
    e.line = LineOf(last);
    e.column = ColumnOf(last) + static_cast<int>(t_[last].text.size());
    e.text = std::string("PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following:") +
             (named ? "\n\n   ;"
                    : "\n\n   ; <an identifier> <a double-quoted delimited-identifier>\n"
                      "   current delete exists prior <a single-quoted SQL string>") +
             "\nThe symbol \";\" was substituted for \"end-of-file\" to continue.";
    errors.push_back(e);
}

int BodyTranslator::RunsOn(int i, int semi, int value, bool call_part) const
{
    int case_depth = 0;
    for (int k = Next(i); k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (W(k, "CASE"))
            ++case_depth;
        if (W(k, "END") && case_depth > 0) {
            --case_depth;
            continue;
        }
        int pk = PrevSig(t_, k);
        bool on_new_line = LineOf(k) > LineOf(pk);
        // NULL goes on a condition (IS [NOT] NULL) or starts a statement.
        bool word = t_[k].k == K::Ident && (StatementWords().count(Upper(t_[k].text)) || W(k, "END")) &&
                    !(W(k, "NULL") && (!on_new_line || W(pk, "IS") || W(pk, "NOT")));
        int nk = Next(k);
        bool next_assign = nk < semi && t_[nk].k == K::Op && t_[nk].text == ":=";
        // A name on a new line right after a call or a name, where the
        // statement's target or call stands, starts the next statement.
        bool after_call = call_part && on_new_line && (value < 0 || k < value) && case_depth == 0 &&
                          (t_[k].k == K::Ident || t_[k].k == K::QIdent || t_[k].k == K::Bind) &&
                          (t_[pk].k == K::RParen || t_[pk].k == K::Ident || t_[pk].k == K::QIdent);
        // A call on a new line right after a value that is complete
        // (`v := 1` then `DBMS_OUTPUT.PUT_LINE(v);`): the ";" between is missing.
        static const std::set<std::string> operator_words = {
            "AND", "OR", "NOT", "IS", "IN", "LIKE", "LIKE2", "LIKE4", "LIKEC", "BETWEEN", "MOD", "REM",
            "REMAINDER", "MULTISET", "MEMBER", "SUBMULTISET", "ESCAPE", "AT", "DAY", "YEAR"};
        bool call_after_value = on_new_line && value >= 0 && k > value && case_depth == 0 &&
                                (t_[k].k == K::Ident || t_[k].k == K::QIdent) &&
                                !(t_[k].k == K::Ident && operator_words.count(Upper(t_[k].text))) &&
                                (t_[pk].k == K::Number || t_[pk].k == K::String || t_[pk].k == K::Ident ||
                                 t_[pk].k == K::QIdent || t_[pk].k == K::RParen || t_[pk].k == K::Bind) &&
                                !(t_[pk].k == K::Ident && operator_words.count(Upper(t_[pk].text))) &&
                                (nk >= semi || t_[nk].k == K::Dot || t_[nk].k == K::LParen);
        // A branch or handler word outside CASE ends the statement's frame
        // (`v := 'x'` then ELSE): the ";" before it is missing.
        bool branch = case_depth == 0 && k != value &&
                      (W(k, "ELSE") || W(k, "ELSIF") || W(k, "WHEN") || W(k, "EXCEPTION"));
        // An embedded SQL statement after a complete value (`v := v * 2`
        // then `UPDATE emp ...`): outside parentheses no expression goes on
        // with these words. MERGE and SAVEPOINT may also name variables, so
        // they count only in their statement's shape.
        bool value_done = pk != value && t_[pk].k != K::Dot &&
                          (t_[pk].k == K::Number || t_[pk].k == K::String || t_[pk].k == K::Ident ||
                           t_[pk].k == K::QIdent || t_[pk].k == K::RParen || t_[pk].k == K::Bind) &&
                          !(t_[pk].k == K::Ident && operator_words.count(Upper(t_[pk].text)));
        bool sql_word = W(k, "SELECT") || W(k, "INSERT") || W(k, "UPDATE") || W(k, "DELETE") || W(k, "LOCK") ||
                        (W(k, "MERGE") && nk < semi && W(nk, "INTO")) ||
                        (W(k, "SAVEPOINT") && nk < semi && (t_[nk].k == K::Ident || t_[nk].k == K::QIdent) &&
                         Next(nk) >= semi);
        bool sql_after_value = value >= 0 && k > value && case_depth == 0 && value_done && sql_word;
        if ((word && (on_new_line || W(k, "END"))) || (on_new_line && next_assign && value >= 0 && k > value) ||
            after_call || call_after_value || branch || sql_after_value)
            return k;
    }
    return -1;
}

void BodyTranslator::CheckDuplicateUse(int b, int e)
{
    for (int i = b; i < e; ++i) {
        if (t_[i].k != K::Ident && t_[i].k != K::QIdent)
            continue;
        // A field, an attribute, or a parameter named in a call.
        int p = PrevSig(t_, i), nx = NextSig(t_, i);
        if ((p >= 0 && (t_[p].k == K::Dot || (t_[p].k == K::Op && t_[p].text == "%"))) ||
            (nx < static_cast<int>(t_.size()) && t_[nx].k == K::Op && t_[nx].text == "=>"))
            continue;
        std::string name = NameOf(t_[i]);
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            if (it->duplicates.count(name))
                Semantic(statement_at_ >= 0 ? statement_at_ : i, i, 371,
                         "at most one declaration for '" + name + "' is permitted");
            if (it->ignored.count(name))
                Semantic(statement_at_ >= 0 ? statement_at_ : i, i, 320,
                         "the declaration of the type of this expression is incomplete or malformed");
            if (it->vars.count(name))
                break;
        }
    }
}

}  // namespace sandbox::plsql
