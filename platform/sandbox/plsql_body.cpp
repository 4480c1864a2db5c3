#include "sandbox/plsql_body.h"

#include <cstdio>

#include <algorithm>
#include <functional>
#include <optional>

#include "sandbox/builtin_specs.h"
#include "sandbox/float_conditions.h"
#include "sandbox/plsql_arg_conversions.h"
#include "sandbox/plsql_autonomous.h"
#include "sandbox/plsql_function_commits.h"
#include "sandbox/plsql_labels.h"
#include "sandbox/plsql_names.h"
#include "sandbox/plsql_one_line.h"
#include "sandbox/plsql_package_state.h"
#include "sandbox/plsql_spec_registry.h"
#include "sandbox/plsql_subtypes.h"
#include "sandbox/plsql_translator.h"
#include "sandbox/sys_collection_types.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

const char* kAfterExpression =
    "\n\n   * & = - + ; < / > at in is mod remainder not rem\n"
    "   <an exponent (**)> <> or != or ~= >= <= <> and or like like2\n"
    "   like4 likec between || multiset member submultiset";
const char* kFetchOutOfSequence =
    "RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-01002: fetch out of sequence';";
// FETCH or CLOSE of an explicit cursor that is not open.
const char* kInvalidCursor = "RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-01001: invalid cursor';";
const char* kStatementStart =
    "\n\n   ( begin case declare exit for goto if loop mod null pragma\n"
    "   raise return select update while with <an identifier>\n"
    "   <a double-quoted delimited-identifier> <a bind variable> <<\n"
    "   continue close current delete fetch lock insert open rollback\n"
    "   savepoint set sql execute commit forall merge pipe purge";
// Where a declaration's type must start.
const char* kTypeStart =
    "\n\n   constant exception <an identifier>\n   <a double-quoted delimited-identifier> table long double ref\n"
    "   char time timestamp interval date binary national character\n   nchar";
// After a statement the list may also end.
const char* kStatementNext =
    "\n\n   ( begin case declare end exception exit for goto if loop mod\n"
    "   null pragma raise return select update while with\n"
    "   <an identifier> <a double-quoted delimited-identifier>\n"
    "   <a bind variable> << continue close current delete fetch lock\n"
    "   insert open rollback savepoint set sql execute commit forall\n"
    "   merge pipe purge";

}  // namespace

std::string Symbol(const Toks& t, int i)
{
    if (i >= static_cast<int>(t.size()))
        return "end-of-file";
    const Tok& k = t[i];
    if (k.k == K::Ident)
        return Upper(k.text);
    if (k.k == K::Bind)
        return ":" + k.text;
    return k.text;
}

namespace {

// The SQL text of a PL/pgSQL literal.
std::string Quote(const std::string& s) { return SqlLiteral(s); }

// A type as a cast names it: the server reads a bare `char` as char(1),
// which would cut a CHAR parameter's or default's value to one character.
std::string CastType(const std::string& type) { return type == "char" ? "bpchar" : type; }

// A value given to a DATE: text is read in NLS_DATE_FORMAT with RR years
// (the server's date input would read '15-MAR-65' as 2065); other types are
// cast as before.
std::string ToTyped(const std::string& value, const std::string& type)
{
    if (type == "oracle.date")
        return "\"SYS\".ora_as_date(" + value + ")";
    return "(" + value + ")::" + type;
}

// A signature takes no %ROWTYPE: a table's row type is the type of its name.
std::string RowTypeOfTable(std::string type)
{
    const std::string rowtype = "%ROWTYPE";
    if (type.size() > rowtype.size() && type.compare(type.size() - rowtype.size(), rowtype.size(), rowtype) == 0)
        type.resize(type.size() - rowtype.size());
    return type;
}

// A type without its length or precision, as polymorphic helpers and
// defaults take it.
std::string BaseTypeOf(const std::string& type)
{
    if (type.empty() || type.back() != ')' || type.find('"') != std::string::npos)
        return CastType(type);
    return CastType(type.substr(0, type.rfind('(')));
}

// A record field's type as CREATE TYPE takes it: "T"."C"%TYPE is looked up
// when the type is made (only declarations of routines understand %TYPE).
std::string RecordFieldType(const std::string& type)
{
    const std::string pct = "%TYPE";
    if (type.size() <= pct.size() || type.compare(type.size() - pct.size(), pct.size(), pct) != 0)
        return type;
    std::string path = type.substr(0, type.size() - pct.size());
    size_t dot = path.rfind("\".\"");
    if (dot == std::string::npos || path.front() != '"' || path.back() != '"')
        return type;
    std::string table = path.substr(0, dot + 1), column = path.substr(dot + 3, path.size() - dot - 4);
    return "' || (SELECT pg_catalog.format_type(a.atttypid, a.atttypmod) FROM pg_catalog.pg_attribute a "
           "WHERE a.attrelid = " + SqlLiteral(table) + "::regclass AND a.attname = " + SqlLiteral(column) +
           " AND NOT a.attisdropped) || '";
}

// CREATE TYPE for a record type; field types looked up by RecordFieldType
// make it a statement built when it runs.
std::string RecordTypeDdl(const std::string& qualified, const std::string& fields)
{
    std::string ddl = "CREATE TYPE " + qualified + " AS (" + fields + ")";
    if (fields.find("' || (SELECT pg_catalog.format_type") == std::string::npos)
        return ddl;
    return "DO $rec$ BEGIN EXECUTE '" + ddl + "'; END $rec$";
}

// Newlines past `allowed` become blanks, outside literals and names.
std::string FitLines(const std::string& text, int allowed)
{
    int have = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (have <= allowed)
        return text;
    std::string out;
    char quote = 0;
    int extra = have - allowed;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\n' && extra > 0) {
            --extra;
            out += ' ';
            continue;
        }
        out += c;
    }
    return out;
}

}  // namespace

void BodyTranslator::Out::Put(const std::string& text)
{
    s += text;
    line += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

BodyTranslator::BodyTranslator(const Toks& t, const std::string& sql, SessionState& session, UnitContext ctx)
    : t_(t), sql_(sql), session_(session), ctx_(std::move(ctx))
{
    line_starts_.push_back(0);
    for (size_t i = 0; i < sql.size(); ++i)
        if (sql[i] == '\n')
            line_starts_.push_back(static_cast<int>(i) + 1);
    base_line_ = static_cast<int>(std::upper_bound(line_starts_.begin(), line_starts_.end(), ctx_.base_offset) -
                                  line_starts_.begin());
    scopes_.push_back(Scope{});
    for (size_t k = 0; k < t_.size(); ++k)
        if (Is(t_, static_cast<int>(k), "GOTO")) {
            int target = NextSig(t_, static_cast<int>(k));
            if (target < static_cast<int>(t_.size()))
                goto_targets_.insert(NameOf(t_[target]));
        }
}

int BodyTranslator::LineOf(int token) const
{
    int pos = token < static_cast<int>(t_.size()) ? t_[token].pos : static_cast<int>(sql_.size());
    int line = static_cast<int>(std::upper_bound(line_starts_.begin(), line_starts_.end(), pos) - line_starts_.begin());
    return line - base_line_ + 1;
}

int BodyTranslator::ColumnOf(int token) const
{
    int pos = token < static_cast<int>(t_.size()) ? t_[token].pos : static_cast<int>(sql_.size());
    auto it = std::upper_bound(line_starts_.begin(), line_starts_.end(), pos);
    // Line 1 of the unit starts where the unit does, not where its line does.
    if (it - line_starts_.begin() == base_line_)
        return pos - std::max(*(it - 1), ctx_.base_offset) + 1;
    return pos - *(it - 1) + 1;
}

void BodyTranslator::Fail(int at, const std::string& expecting)
{
    SyntaxError e;
    e.line = LineOf(at);
    e.column = ColumnOf(at);
    e.text = "PLS-00103: Encountered the symbol \"" + Symbol(t_, at) + "\" when expecting one of the following:" +
             expecting;
    errors.push_back(e);
    SyntaxAbort abort;
    abort.at = at;
    throw abort;
}

void BodyTranslator::Note(int at, int number, const std::string& text)
{
    SyntaxError e;
    e.line = LineOf(at);
    e.column = ColumnOf(at);
    e.number = number;
    e.text = text;
    errors.push_back(e);
}

void BodyTranslator::Refuse(int at, int number, const std::string& text)
{
    Note(at, number, text);
    throw Abort{};
}

void BodyTranslator::Restriction(int at, const std::string& what)
{
    Refuse(at, 999, "PLS-00999: implementation restriction (may be temporary) " + what);
}

void BodyTranslator::Semantic(int stmt, int at, int number, const std::string& text)
{
    // Oracle analyses only what parsed; the parse goes on with the next
    // statement, where more syntax errors may be.
    if (SyntaxFailed()) {
        Ignored ignored;
        ignored.statement = stmt;
        throw ignored;
    }
    Note(stmt, 0, "PL/SQL: Statement ignored");
    char code[16];
    std::snprintf(code, sizeof code, "PLS-%05d: ", number);
    Note(at, number, code + text);
    Ignored ignored;
    ignored.statement = stmt;
    throw ignored;
}

int BodyTranslator::Expect(int i, const char* word, const std::string& expecting)
{
    if (!W(i, word))
        Fail(i, expecting.empty() ? std::string("\n\n   ") + Lower(word) : expecting);
    return Next(i);
}

int BodyTranslator::SkipTo(int i, K kind) const
{
    int n = static_cast<int>(t_.size());
    while (i < n) {
        if (t_[i].k == kind)
            return i;
        if (t_[i].k == K::LParen)
            i = Match(t_, i);
        ++i;
    }
    return n;
}

std::string BodyTranslator::NewMark()
{
    std::string m = "\x01" + std::to_string(++mark_counter_) + "\x02";
    return m;
}

std::string BodyTranslator::Finish(const std::string& body)
{
    std::string out;
    out.reserve(body.size() + 256);
    for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\x01') {
            size_t e = body.find('\x02', i);
            out += marks_[body.substr(i, e - i + 1)];
            i = e;
            continue;
        }
        out += body[i];
    }
    return out;
}

std::string BodyTranslator::BlockLabel(const std::string& name) const
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (auto found = it->labels.find(name); found != it->labels.end())
            return found->second;
    return "";
}

const BodyTranslator::Scope* BodyTranslator::FindVar(const std::string& name) const
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (it->vars.count(name))
            return &*it;
    return nullptr;
}

std::string BodyTranslator::Innermost(const std::string& name, Names Scope::*info, Names Scope::*stop,
                                      Names PackageSpec::*package, bool package_var) const
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto found = ((*it).*info).find(name);
        if (found != ((*it).*info).end())
            return found->second;
        if (stop && ((*it).*stop).count(name))
            return "";
    }
    if (package_var && !IsPackageVar(name))
        return "";
    for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
        if (ps && (ps->*package).count(name))
            return (ps->*package).at(name);
    return "";
}

std::string BodyTranslator::ElementOf(const std::string& var) const
{
    return Innermost(var, &Scope::collections, &Scope::vars, &PackageSpec::collection_vars, true);
}

std::string BodyTranslator::LimitOf(const std::string& var) const
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        if (it->vars.count(var))
            return it->limits.count(var) ? it->limits.at(var) : "";
    }
    if (IsPackageVar(var))
        for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
            if (ps && ps->limits.count(var))
                return ps->limits.at(var);
    return "";
}

const std::vector<std::string>* BodyTranslator::CursorDefaults(const std::string& name) const
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        if (it->cursor_defaults.count(name))
            return &it->cursor_defaults.at(name);
        if (it->vars.count(name))
            break;
    }
    return nullptr;
}

std::string BodyTranslator::CursorArgs(const std::string& name, int b, int e)
{
    // Without parentheses every parameter takes its default.
    if (b >= e && !CursorDefaults(name))
        return "";
    if (b < e && t_[b].k != K::LParen)
        return Expr(b, e);
    std::vector<std::pair<int, int>> args;
    if (b < e && HasSig(t_, b + 1, Match(t_, b)))
        args = SplitCommas(t_, b + 1, Match(t_, b));
    // Named arguments (p => v) are the server's p := v.
    std::vector<std::string> given;
    bool named = false;
    size_t positional = 0;
    std::set<std::string> named_params;
    for (auto [ab, ae] : args) {
        int first = NextSig(t_, ab - 1), arrow = NextSig(t_, first);
        if (arrow < ae && t_[arrow].k == K::Op && t_[arrow].text == "=>") {
            given.push_back(QuotedName(NameOf(t_[first])) + " := " + Expr(Next(arrow), ae));
            named_params.insert(QuotedName(NameOf(t_[first])));
            named = true;
        } else {
            given.push_back(Expr(ab, ae));
            positional += named ? 0 : 1;
        }
    }
    const std::vector<std::string>* defaults = CursorDefaults(name);
    std::string out;
    size_t count = defaults && !named ? std::max(defaults->size(), given.size()) : given.size();
    for (size_t a = 0; a < count; ++a)
        out += (a ? ", " : "") +
               (a < given.size() ? given[a] : (*defaults)[a].empty() ? std::string("NULL") : (*defaults)[a]);
    // Named arguments: the parameters none names take their defaults by name.
    const std::vector<std::string>* names = nullptr;
    for (auto it = scopes_.rbegin(); defaults && named && !names && it != scopes_.rend(); ++it)
        if (it->cursor_param_names.count(name))
            names = &it->cursor_param_names.at(name);
    for (size_t a = positional; names && a < names->size() && a < defaults->size(); ++a)
        if (!named_params.count((*names)[a]))
            out += ", " + (*names)[a] + " := " + ((*defaults)[a].empty() ? std::string("NULL") : (*defaults)[a]);
    return "(" + out + ")";
}

std::string BodyTranslator::AssocKeyOf(const std::string& var) const
{
    return Innermost(var, &Scope::assocs, &Scope::vars, &PackageSpec::assoc_vars, true);
}

bool BodyTranslator::IsPackageVar(const std::string& var) const
{
    return !ctx_.package.empty() && !FindVar(var) &&
           (own_.variables.count(var) || (spec_ && spec_->variables.count(var)));
}

const std::string* BodyTranslator::PackageCursor(const std::string& name) const
{
    if (ctx_.package.empty() || FindVar(name))
        return nullptr;
    for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_}) {
        if (!ps)
            continue;
        auto c = ps->cursors.find(name);
        if (c != ps->cursors.end() && !c->second.empty())
            return &c->second;
    }
    return nullptr;
}

std::string BodyTranslator::UsePackageCursor(const std::string& name)
{
    std::string v = QuotedName(name);
    std::string& extras = scopes_.back().extras;
    if (extras.find(" " + v + " CURSOR") == std::string::npos)
        extras += " " + v + " CURSOR" + *PackageCursor(name) + ";";
    // The portal keeps the package's name, so it stays open across calls.
    return v + " := " + Quote(ctx_.owner + "." + ctx_.package + "." + name) + "; ";
}

std::string BodyTranslator::CollectionRef(const std::string& var) const
{
    if (IsPackageVar(var))
        return "(" + MemberName(ctx_.owner, ctx_.package, var) + "())";
    return QuotedName(var);
}

std::string BodyTranslator::TypeElement(const std::string& type) const
{
    return Innermost(type, &Scope::elements, nullptr, &PackageSpec::elements, false);
}

std::string BodyTranslator::TypeAssocKey(const std::string& type) const
{
    return Innermost(type, &Scope::assoc_types, &Scope::elements, &PackageSpec::assoc_keys, false);
}

// ---------------------------------------------------------------- types

std::string BodyTranslator::TypeOf(int b, int e)
{
    std::vector<int> s = SigIndexes(t_, b, e);
    if (s.empty())
        Fail(b, "\n\n   <an identifier> <a double-quoted delimited-identifier>");
    std::string u = t_[s[0]].k == K::Ident ? Upper(t_[s[0]].text) : "";
    // name%TYPE, table%ROWTYPE, cursor%ROWTYPE, t.c%TYPE
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        if (t_[s[k]].k == K::Op && t_[s[k]].text == "%") {
            std::string attr = Upper(t_[s[k + 1]].text);
            std::string first = NameOf(t_[s[0]]);
            if (attr == "ROWTYPE") {
                for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
                    if (it->cursors.count(first))
                        return "record";
                for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
                    if (ps && ps->cursors.count(first))
                        return "record";
                // pkg.c%ROWTYPE: a cursor another package declares.
                PackageSpec other;
                if (k == 3 && t_[s[1]].k == K::Dot && IsNameTok(t_[s[2]]) &&
                    (first == ctx_.package ? (own_.cursors.count(NameOf(t_[s[2]])) ||
                                              (spec_ && spec_->cursors.count(NameOf(t_[s[2]]))))
                                           : FindSpec(ctx_.owner, first, other) &&
                                                 other.cursors.count(NameOf(t_[s[2]]))))
                    return "record";
            }
            if (attr == "TYPE" && k == 1) {
                // A variable's type: the server knows variables' %TYPE too.
                for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
                    auto v = it->vars.find(first);
                    if (v != it->vars.end() && !v->second.empty())
                        return v->second;
                }
            }
            std::string name;
            for (size_t j = 0; j < k; ++j)
                name += t_[s[j]].k == K::Dot ? "." : QuotedName(NameOf(t_[s[j]]));
            return name + "%" + attr;
        }
    }
    static const std::map<std::string, std::string> plsql = {
        {"PLS_INTEGER", "integer"},     {"BINARY_INTEGER", "integer"}, {"NATURAL", "integer"},
        {"NATURALN", "integer"},        {"POSITIVE", "integer"},       {"POSITIVEN", "integer"},
        // SIMPLE_INTEGER's other spelling tells its arithmetic apart (it wraps).
        {"SIGNTYPE", "integer"},        {"SIMPLE_INTEGER", "int4"},    {"BOOLEAN", "boolean"},
        {"SYS_REFCURSOR", "refcursor"}, {"STRING", "varchar"},         {"LONG", "text"},
        {"BINARY_DOUBLE", "float8"},    {"BINARY_FLOAT", "float4"},    {"REAL", "float8"},
        {"DOUBLE", "float8"},           {"ROWID", "varchar(18)"},      {"UROWID", "varchar(4000)"},
        {"XMLTYPE", "xml"}};
    if (s.size() == 1 || (s.size() > 1 && t_[s[1]].k == K::LParen && u == "STRING")) {
        auto it = plsql.find(u);
        if (it != plsql.end()) {
            if (u == "STRING" && s.size() > 1)
                return "varchar" + Expr(s[1], e);
            return it->second;
        }
    }
    if (s.size() == 2 && u == "DOUBLE" && Is(t_, s[1], "PRECISION"))
        return "float8";
    std::string name = t_[s[0]].k == K::Ident || t_[s[0]].k == K::QIdent ? NameOf(t_[s[0]]) : "";
    if (s.size() == 1) {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            auto ty = it->types.find(name);
            if (ty != it->types.end())
                return ty->second;
        }
        if (spec_) {
            auto ty = spec_->types.find(name);
            if (ty != spec_->types.end())
                return ty->second;
        }
    }
    // pkg.type of another package (its nested tables and VARRAYs are arrays)
    if (s.size() == 3 && t_[s[1]].k == K::Dot) {
        PackageSpec other;
        std::string tn = NameOf(t_[s[2]]);
        std::string pkg = NameOf(t_[s[0]]);
        // The built-in packages' types are server types of their own; the
        // unit's own package is read from the text being compiled.
        // A subtype is its base type; a record type the type the server made.
        bool package = pkg == ctx_.package || IsBuiltinSpecPackage(pkg) || FindSpec(ctx_.owner, pkg, other);
        if (pkg != ctx_.package && !IsBuiltinSpecPackage(pkg) && package &&
            !other.assoc_keys.count(tn) && other.types.count(tn))
            return other.types.at(tn);
        // owner.type: a type of that schema's.
        if (!package)
            return QuotedName(pkg) + "." + QuotedName(tn);
        return QuotedName(NameOf(t_[s[0]]) + "." + tn);
    }
    Toks part = Slice(t_, b, e);
    std::string out = TranslateExpression(part);
    // A bare VARCHAR2 (parameters and results) has no length.
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back())))
        out.pop_back();
    size_t start = out.find_first_not_of(" \t\r\n");
    return start == std::string::npos ? out : out.substr(start);
}

// ---------------------------------------------------------------- expressions

namespace {

// An index-by table's key type as a quoted server name.
std::string QuotedServerType(const std::string& key)
{
    return key == "integer" ? "\"int4\"" : "\"" + key + "\"";
}

}  // namespace

Toks BodyTranslator::Prepare(int b, int e, bool sql)
{
    // In SQL a column of the name comes first.
    if (!sql) {
        CheckDuplicateUse(b, e);
        CheckDeclaredLater(statement_at_ >= 0 ? statement_at_ : b, b, e);
        CheckPackageMembers(b, e, false);
        CheckOperands(b, e);
        CheckSqlOnlyFunctions(statement_at_ >= 0 ? statement_at_ : b, b, e, false);
        CheckBuiltinArguments(statement_at_ >= 0 ? statement_at_ : b, b, e, false);
        CheckSubqueries(statement_at_ >= 0 ? statement_at_ : b, b, e, false);
        CheckNullArguments(statement_at_ >= 0 ? statement_at_ : b, b, e, false);
        CheckOutTargets(statement_at_ >= 0 ? statement_at_ : b, b, e);
    }
    Toks x;
    x.reserve(e - b);
    bool exponent = !sql && HasExponent(b, e);
    // A power is a NUMBER whatever its operands, so such an expression keeps
    // NUMBER arithmetic throughout.
    const IntegerPlan integers = (sql || exponent) ? IntegerPlan{} : PlanIntegerArithmetic(b, e);
    // An operation's closing parenthesis follows its last operand, however
    // many tokens that operand's translation took.
    auto close = integers.after.begin();
    // Tokens a rewrite below took over (a call run first, a CASE chosen
    // before the statement, converted arguments) were translated on their
    // own, operations and parentheses included: the closing parentheses of
    // this plan strictly inside them would be doubled.
    int prev = b - 1;
    auto close_before = [&](int i) {
        for (; close != integers.after.end() && close->first < i; ++close)
            if (close->first <= prev || close->first >= i - 1)
                x.push_back(Raw(close->second));
        prev = i;
    };
    // f(x).field: the calls whose result is in parentheses, by their ")".
    std::vector<int> field_calls;
    for (int i = b; i < e; ++i) {
        for (; !field_calls.empty() && i > field_calls.back(); field_calls.pop_back())
            x.push_back(Raw(")"));
        close_before(i);
        const Tok& k = t_[i];
        if (int field_close = sql ? -1 : FieldOfCallResult(i, b, e); field_close >= 0) {
            x.push_back(Raw("(", k.pos));
            field_calls.push_back(field_close);
        }
        if (arm_calls_ && !sql && i != arm_skip_ && i != hoist_skip_) {
            if (int last = ConditionalConstruct(i, b, e, x); last >= 0) {
                i = last;
                continue;
            }
        }
        if (exponent) {
            if (int last = PowerCall(b, i, e, x); last >= 0) {
                i = last;
                continue;
            }
        }
        if (integers.Emit(i, k, x))
            continue;
        if (k.k == K::Comment) {
            // Comments go; their line breaks stay, so the lines still match.
            std::string blank(std::count(k.text.begin(), k.text.end(), '\n'), '\n');
            x.push_back(Tok{K::Space, blank.empty() ? " " : blank, -1});
            continue;
        }
        if (k.k == K::Bind) {
            std::string name = Upper(k.text);
            auto alias = ctx_.row_aliases.find(name);
            if (ctx_.trigger && alias != ctx_.row_aliases.end())
                name = alias->second;
            if (ctx_.trigger && (name == "NEW" || name == "OLD")) {
                if (!ctx_.row_trigger && !compound_ && trigger_refusal == 0)
                    trigger_refusal = 4082;
                NoteRowColumn(i, name == "NEW" ? kNewIn : kOldIn);
                x.push_back(Raw(name == "NEW" ? "\"new\"" : "\"old\"", k.pos));
                continue;
            }
            // A stored unit has no bind variables: each is listed, and the
            // statement is left out so the server's check sees the rest.
            if (!ctx_.anonymous && !ctx_.trigger && !SyntaxFailed()) {
                Note(i, 49, "PLS-00049: bad bind variable '" + name + "'");
                if (statement_at_ >= 0) {
                    Ignored ignored;
                    ignored.statement = statement_at_;
                    throw ignored;
                }
                x.push_back(Raw("NULL", k.pos));
                continue;
            }
            if (std::find(binds.begin(), binds.end(), name) == binds.end())
                binds.push_back(name);
            if (shadow_binds_)
                shadowed_.insert(name);
            x.push_back(Raw(shadow_binds_ ? BindShadow(name) : BindParam(name), k.pos));
            continue;
        }
        if (k.k == K::LParen && i > b) {
            // Arguments of a stored unit's call take its parameters' types.
            int last = i;
            if (ConvertedArguments(i, b, e, sql, x, last)) {
                i = last;
                continue;
            }
        }
        if (!sql && k.k == K::Op) {
            CheckCollectionComparison(i, b, e);
            if (std::string word = MultisetComparison(i, b, e); !word.empty()) {
                x.push_back(Tok{K::Ident, word, k.pos});
                continue;
            }
        }
        if (!sql && k.k == K::Ident)
            CheckMultisetOperands(i, b, e);
        if (k.k == K::Ident && MultisetWord(i)) {
            x.push_back(k);
            continue;
        }
        // BINARY_DOUBLE_NAN, BINARY_FLOAT_INFINITY and their kin: PL/SQL's
        // constants, the server's special values.
        if (!sql && k.k == K::Ident && (PrevSig(t_, i) < b || t_[PrevSig(t_, i)].k != K::Dot)) {
            static const std::map<std::string, std::string> kSpecial = {
                {"BINARY_DOUBLE_NAN", "('NaN'::float8)"},
                {"BINARY_DOUBLE_INFINITY", "('Infinity'::float8)"},
                {"BINARY_FLOAT_NAN", "('NaN'::float4)"},
                {"BINARY_FLOAT_INFINITY", "('Infinity'::float4)"}};
            const std::string u = NameOf(k);
            if (auto special = kSpecial.find(u); special != kSpecial.end() && !FindVar(u)) {
                x.push_back(Raw(special->second, k.pos));
                continue;
            }
            // SYSDATE, SYSTIMESTAMP and their kin are calls in PL/SQL: each
            // gives the moment it is made, not the statement's.
            if (!FindVar(u)) {
                int last = i;
                const int precision = MomentPrecision(t_, i, e, last);
                if (std::string now = MomentText(u, precision, true); !now.empty()) {
                    x.push_back(Raw(now, k.pos));
                    i = last;
                    continue;
                }
            }
        }
        if (k.k == K::Ident && W(i, "IS")) {
            const int word = NextSig(t_, i);
            // SQL is translated once more; a PL/SQL expression is the server's.
            if (std::string test = FloatConditionText(t_, word, e, sql); !test.empty()) {
                x.push_back(Raw(test, k.pos));
                i = W(word, "NOT") ? NextSig(t_, word) : word;
                continue;
            }
        }
        if (k.k != K::Ident && k.k != K::QIdent) {
            x.push_back(k);
            continue;
        }
        int p = PrevSig(t_, i);
        if (p >= b && t_[p].k == K::Dot) {
            x.push_back(k);
            continue;
        }
        std::string u = NameOf(k);
        int n = NextSig(t_, i);
        if ((sql || hoisting_) && i != hoist_skip_) {
            int close = -1;
            if (const std::vector<Param>* params = OutCallAt(i, e, close)) {
                if (sql) {
                    // SQL cannot hand OUT values back: the statement does not compile.
                    int name = i;
                    while (NextSig(t_, name) < close && t_[NextSig(t_, name)].k == K::Dot)
                        name = NextSig(t_, NextSig(t_, name));
                    Refuse(i, 6572, "PL/SQL: ORA-06572: Function " + NameOf(t_[name]) + " has out arguments");
                }
                x.push_back(Raw(HoistOutCall(i, close, *params), k.pos));
                i = close;
                continue;
            }
        }
        if (arm_calls_ && !sql && i != arm_skip_ && i != hoist_skip_) {
            int close = -1;
            if (ArmableCallAt(i, b, e, close)) {
                x.push_back(Raw(HoistArmedCall(i, close), k.pos));
                i = close;
                continue;
            }
        }
        if (FieldCollectionRef fc; n < e && t_[n].k == K::Dot && FindVar(u) != nullptr && !FieldCollectionAt(i, e, fc)) {
            // record.field.field: the server reads two names as a
            // variable's field but three as a table's column, so the inner
            // field is put in parentheses.
            int f1 = NextSig(t_, n);
            int d2 = f1 < e ? NextSig(t_, f1) : e;
            if (f1 < e && (t_[f1].k == K::Ident || t_[f1].k == K::QIdent) && d2 < e && t_[d2].k == K::Dot) {
                x.push_back(Raw("(", k.pos));
                for (int q = i; q <= f1; ++q)
                    x.push_back(t_[q]);
                x.push_back(Raw(")"));
                i = f1;
                continue;
            }
        }
        if (int m = NextSig(t_, n), p = NextSig(t_, m); k.k == K::Ident && n < e && t_[n].k == K::Dot && p < e &&
                                                          t_[p].k == K::Op && t_[p].text == "%") {
            // pkg.c%ISOPEN ...: another package's cursor.
            std::string attr = NextSig(t_, p) < e ? Upper(t_[NextSig(t_, p)].text) : "";
            PackageCursorRef pc;
            if ((attr == "ROWCOUNT" || attr == "FOUND" || attr == "NOTFOUND" || attr == "ISOPEN") &&
                PackageCursorAt(i, p, pc)) {
                x.push_back(Raw(PackageCursorAttribute(pc, attr), k.pos));
                i = NextSig(t_, p);
                continue;
            }
        }
        bool pct = n < e && t_[n].k == K::Op && t_[n].text == "%";
        if (pct && NextSig(t_, n) < e) {
            int a = NextSig(t_, n);
            std::string attr = Upper(t_[a].text);
            bool known = attr == "ROWCOUNT" || attr == "FOUND" || attr == "NOTFOUND" || attr == "ISOPEN";
            if (k.k == K::Ident && u == "SQL" && (attr == "BULK_ROWCOUNT" || attr == "BULK_EXCEPTIONS")) {
                int last = a;
                x.push_back(Raw(BulkAttribute(attr, a, e, last), k.pos));
                i = last;
                continue;
            }
            if (known && k.k == K::Ident && u == "SQL") {
                static const std::map<std::string, std::string> sqlattr = {
                    {"ROWCOUNT", "\"SQL$ROWCOUNT\""},
                    {"FOUND", "(\"SQL$ROWCOUNT\" > 0)"},
                    {"NOTFOUND", "(\"SQL$ROWCOUNT\" = 0)"},
                    {"ISOPEN", "false"}};
                x.push_back(Raw(sqlattr.at(attr), k.pos));
                i = a;
                continue;
            }
            if (PackageCursorRef pc; known && PackageCursorAt(i, n, pc)) {
                x.push_back(Raw(PackageCursorAttribute(pc, attr), k.pos));
                i = a;
                continue;
            }
            if (known) {
                x.push_back(Raw(LocalCursorAttribute(u, attr), k.pos));
                i = a;
                continue;
            }
        }
        if (k.k == K::Ident) {
            // a MOD b: PL/SQL's infix form of MOD.
            int before = PrevSig(t_, i);
            if (!sql && u == "MOD" && !(n < e && t_[n].k == K::LParen) && before >= b &&
                (t_[before].k == K::Number || t_[before].k == K::Ident || t_[before].k == K::QIdent ||
                 t_[before].k == K::RParen || t_[before].k == K::Bind)) {
                x.push_back(Raw(" % ", k.pos));
                continue;
            }
            if (u == "SQLCODE") {
                x.push_back(Raw(handler_depth_ ? "\"SQLCODE$\"" : "0", k.pos));
                continue;
            }
            if (u == "SQLERRM") {
                if (n < e && t_[n].k == K::LParen)
                    x.push_back(Raw("\"SYS\".\"PLSQL$SQLERRM_OF\"", k.pos));
                else
                    x.push_back(Raw(handler_depth_ ? "\"SQLERRM$\"" : "'ORA-0000: normal, successful completion'", k.pos));
                continue;
            }
            if (ctx_.trigger && u == "UPDATING" && n < e && t_[n].k == K::LParen) {
                // UPDATING('col'): the column is in the statement's SET list,
                // which helper triggers on UPDATE OF col record per statement.
                int close = Match(t_, n);
                std::vector<int> as = SigIndexes(t_, n + 1, close);
                if (as.size() != 1 || t_[as[0]].k != K::String)
                    Fail(as.empty() ? close : as[0], "\n\n   <a single-quoted SQL string>");
                std::string col = t_[as[0]].text.substr(1, t_[as[0]].text.size() - 2);
                col = col.size() > 1 && col.front() == '"' && col.back() == '"' ? col.substr(1, col.size() - 2) : Upper(col);
                updating_columns.insert(col);
                x.push_back(Raw("(\"tg_op\" = 'UPDATE' AND coalesce(current_setting(" +
                                    Quote(UpdatingKey(ctx_.owner, ctx_.unit, col) + "__") +
                                    " || pg_trigger_depth(), true), '') = 'y')",
                                k.pos));
                i = close;
                continue;
            }
            if (ctx_.trigger && (u == "INSERTING" || u == "UPDATING" || u == "DELETING")) {
                std::string op = u == "INSERTING" ? "INSERT" : u == "UPDATING" ? "UPDATE" : "DELETE";
                x.push_back(Raw("(\"tg_op\" = '" + op + "')", k.pos));
                continue;
            }
        }
        bool call = n < e && t_[n].k == K::LParen;
        // Local routines and collections.
        bool local_var = FindVar(u) != nullptr;
        if (local_var) {
            CheckRecordComparison(i, b, e);
            if (int last = i; ObjectNullTest(i, e, x, last)) {
                i = last;
                continue;
            }
        }
        if (int last = i; MethodCall(i, e, sql, x, last)) {
            i = last;
            continue;
        }
        if (!local_var && !self_type_.empty() && self_mode_ != "STATIC" && spec_ && !call &&
            std::find(spec_->attributes.begin(), spec_->attributes.end(), u) != spec_->attributes.end()) {
            // A method names its object's attributes bare.
            x.push_back(Raw("\"SELF\"." + QuotedName(u), k.pos));
            continue;
        }
        if (local_var && n < e && t_[n].k == K::Dot) {
            // obj.method(args): the type's routine with the object first.
            std::string owner, type;
            PackageSpec ts;
            int m = NextSig(t_, n);
            if (m < e && t_[m].k == K::Ident && ObjectTypeOf(u, owner, type, ts) &&
                ts.methods.count(NameOf(t_[m])) && ts.methods.at(NameOf(t_[m])) == "MEMBER") {
                int open = NextSig(t_, m);
                bool margs = open < e && t_[open].k == K::LParen;
                size_t start = x.size();
                x.push_back(Raw(MemberName(owner, type, NameOf(t_[m])) + "(" + SelfArgument(i, u), k.pos));
                if (margs && HasSig(t_, open + 1, Match(t_, open))) {
                    x.push_back(Raw(", "));
                    Toks inner = Prepare(open + 1, Match(t_, open), sql);
                    x.insert(x.end(), inner.begin(), inner.end());
                }
                x.push_back(Raw(")"));
                i = margs ? Match(t_, open) : m;
                ChainedMembers(e, sql, x, start, i, &ts);
                continue;
            }
        }
        bool package_collection = false;
        std::string cref, ckey, celem, choles;
        std::string climit;  // the limit of a VARRAY no variable of this unit declares
        int cn = n;
        bool ccall = false;
        if (!local_var) {
            // A collection type's constructor: names('a', 'b'), or
            // pkg.names('a', 'b') of another package's nested table or VARRAY.
            std::string elem, limit;
            int open = n;
            if (call) {
                for (auto it = scopes_.rbegin(); it != scopes_.rend() && elem.empty(); ++it) {
                    auto el = it->elements.find(u);
                    if (el != it->elements.end()) {
                        elem = el->second;
                        limit = it->limits.count(u) ? it->limits.at(u) : "";
                    }
                }
                if (elem.empty() && spec_ && spec_->elements.count(u)) {
                    elem = spec_->elements.at(u);
                    limit = spec_->limits.count(u) ? spec_->limits.at(u) : "";
                }
                if (!TypeAssocKey(u).empty())
                    elem.clear();
            } else if (k.k == K::Ident && n < e && t_[n].k == K::Dot) {
                int m = NextSig(t_, n);
                open = m < e ? NextSig(t_, m) : e;
                PackageSpec other;
                if ((m < e && t_[m].k == K::Ident && open < e && t_[open].k == K::LParen && u != ctx_.package &&
                     !IsBuiltinSpecPackage(u) && FindSpec(ctx_.owner, u, other) && other.elements.count(NameOf(t_[m])) &&
                     !other.assoc_keys.count(NameOf(t_[m]))) ||
                    // SYS.ODCIVARCHAR2LIST('a', 'b'): SYS's collection types.
                    (u == "SYS" && m < e && IsNameTok(t_[m]) && IsSysCollectionType(NameOf(t_[m])) && open < e &&
                     t_[open].k == K::LParen && !FindVar(u) && FindSpec(u, NameOf(t_[m]), other) &&
                     other.elements.count(NameOf(t_[m])))) {
                    elem = other.elements.at(NameOf(t_[m]));
                    limit = other.limits.count(NameOf(t_[m])) ? other.limits.at(NameOf(t_[m])) : "";
                }
            }
            if (!elem.empty()) {
                int close = Match(t_, open);
                bool over = OverLimit(limit, open, close);
                if (over)
                    // More elements than a VARRAY holds: ORA-06532 when the
                    // constructor runs, not when the unit compiles.
                    x.push_back(Raw(kVarrayOverLimit, k.pos));
                if (!HasSig(t_, open + 1, close)) {
                    x.push_back(Raw("'{}'::" + elem + "[]", k.pos));
                } else if (nested_elems_.count(elem)) {
                    // Collections as elements: each one of the element's
                    // domain, or the server would make rows of one array.
                    x.push_back(Raw("ARRAY[", k.pos));
                    bool first = true;
                    for (auto [ab, ae] : SplitCommas(t_, open + 1, close)) {
                        Toks inner = Prepare(ab, ae, sql);
                        x.push_back(Raw(first ? "(" : ", ("));
                        x.insert(x.end(), inner.begin(), inner.end());
                        x.push_back(Raw(")::" + elem));
                        first = false;
                    }
                    x.push_back(Raw("]::" + elem + "[]"));
                } else {
                    x.push_back(Raw("ARRAY[", k.pos));
                    Toks inner = Prepare(open + 1, close, sql);
                    x.insert(x.end(), inner.begin(), inner.end());
                    x.push_back(Raw("]::" + elem + "[]"));
                }
                if (over)
                    x.push_back(Raw(" END)"));
                i = close;
                continue;
            }
            // (SQL's own constructor fails there with SQL's error.)
            if (int last = i; call && !sql && SchemaVarrayOverLimit(i, e, x, last)) {
                i = last;
                continue;
            }
            if (int last = i; call && ConstructorOfOneText(i, e, x, last)) {
                i = last;
                continue;
            }
        }
        if (!local_var) {
            for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
                auto r = it->routines.find(u);
                if (r == it->routines.end())
                    continue;
                if (it->ambiguous.count(u))
                    Refuse(i, 307, "PLS-00307: too many declarations of '" + u + "' match this call");
                bool fn = it->functions.count(u) > 0;
                std::string passed;
                auto cap = it->captures.find(u);
                if (cap != it->captures.end())
                    for (const auto& c : cap->second)
                        // A function reads them; a procedure's call checks
                        // a nested table with holes before it runs.
                        passed += ", " + QuotedName(c) + " => " +
                                  (fn && !HolesOf(c).empty() ? "\"SYS\".\"plsql$dense\"(" + QuotedName(c) + ", " +
                                                                   HolesOf(c) + ")"
                                                             : QuotedName(c));
                if (!call && !passed.empty()) {
                    x.push_back(Raw(r->second + "(" + passed.substr(2) + ")", k.pos));
                    goto next_token;
                }
                x.push_back(Raw(r->second + (fn && !call ? "()" : ""), k.pos));
                auto types = it->params.find(u);
                auto hp = it->holes_params.find(u);
                const std::vector<std::string>* hidden = hp == it->holes_params.end() ? nullptr : &hp->second;
                if (call && (types != it->params.end() || !passed.empty() || null_choices_.count(n))) {
                    // Arguments take the parameters' types, as Oracle converts them.
                    int close = Match(t_, n);
                    auto args = SplitCommas(t_, n + 1, close);
                    if (!HasSig(t_, n + 1, close))
                        args.clear();
                    x.push_back(Raw("("));
                    for (size_t a = 0; a < args.size(); ++a) {
                        Toks arg;
                        std::string holes = HolesOfArgument(args[a].first, args[a].second, hidden, a);
                        if (!holes.empty()) {
                            // The table as it is, its holes beside it.
                            std::vector<int> vs = SigIndexes(t_, args[a].first, args[a].second);
                            arg.push_back(Raw(CollectionRef(NameOf(t_[vs[0]]))));
                            passed += ", " + QuotedName((*hidden)[a]) + " => " + holes;
                        } else {
                            arg = Prepare(args[a].first, args[a].second, sql);
                        }
                        bool named = false;
                        for (const Tok& q : arg)
                            named = named || (q.k == K::Op && q.text == "=>");
                        if (a)
                            x.push_back(Raw(", "));
                        // A %TYPE names no type a cast takes: the server converts.
                        const Param* param = !named && types != it->params.end() && a < types->second.size()
                                                 ? &types->second[a]
                                                 : nullptr;
                        // An OUT argument must stay a variable the call can
                        // write: a cast to its own type is no conversion, a
                        // helper's call would be (and a VARCHAR2(20) variable cast
                        // to varchar is no longer writable).
                        bool cast = param && !param->server.empty() && param->server.find('%') == std::string::npos;
                        std::string helper = cast && param->mode == "IN" ? ArgumentConversion(param->server) : "";
                        std::string through;
                        if (cast && param->mode != "IN" &&
                            LocalOutArgument(*param, args[a].first, args[a].second,
                                             call_statement_ && PrevSig(t_, i) < b, through)) {
                            cast = false;
                            if (!through.empty())
                                arg = Toks{Raw(" " + through)};
                        }
                        // A NULL PL/SQL's numeric order gives to one overload.
                        if (auto chosen = null_choices_.find(n); !param && !named && chosen != null_choices_.end()) {
                            CallArg ca{args[a].first, args[a].second, args[a].first, ""};
                            if (BareNull(ca) && a < chosen->second->size())
                                arg = Toks{Raw("CAST(NULL AS " + (*chosen->second)[a].server + ")")};
                        }
                        if (cast)
                            x.push_back(Raw(helper.empty() ? "(" : helper + "("));
                        x.insert(x.end(), arg.begin(), arg.end());
                        if (cast)
                            x.push_back(Raw(helper.empty() ? ")::" + CastType(param->server) : ")"));
                    }
                    x.push_back(Raw((args.empty() && !passed.empty() ? passed.substr(2) : passed) + ")"));
                    i = close;
                }
                goto next_token;
            }
        }
        package_collection = !local_var && (k.k == K::Ident || k.k == K::QIdent) && !ElementOf(u).empty();
        // The collection named here: ref (its value), key (index-by tables),
        // elem, and the token after its name; pkg.var names another
        // package's collection.
        cref = CollectionRef(u);
        ckey = AssocKeyOf(u);
        celem = ElementOf(u);
        choles = local_var || package_collection ? HolesOf(u) : "";
        climit.clear();
        cn = n;
        if (!local_var && !package_collection && n < e && t_[n].k == K::Dot && k.k == K::Ident) {
            int m = NextSig(t_, n);
            PackageSpec other;
            if (m < e && t_[m].k == K::Ident && u != ctx_.package && FindSpec(ctx_.owner, u, other) &&
                other.collection_vars.count(NameOf(t_[m]))) {
                std::string var = NameOf(t_[m]);
                cref = "(" + QuotedName(u + "." + var) + "())";
                choles = PackageVarHoles(u, var);
                ckey = other.assoc_vars.count(var) ? other.assoc_vars.at(var) : "";
                celem = other.collection_vars.at(var);
                climit = other.limits.count(var) ? other.limits.at(var) : "";
                cn = NextSig(t_, m);
                package_collection = true;
            }
        }
        if (FieldCollectionRef fc; !package_collection && celem.empty() && FieldCollectionAt(i, e, fc)) {
            // rec.field of a record that holds a collection in that field.
            cref = fc.ref;
            ckey = fc.type.key;
            celem = fc.type.elem;
            climit = fc.type.limit;
            choles.clear();
            cn = fc.after;
            package_collection = true;
        }
        ccall = cn < e && t_[cn].k == K::LParen;
        // c(args) of an explicit cursor is the cursor opened with arguments.
        if (local_var && FindVar(u)->cursors.count(u))
            ccall = false;
        if ((local_var || package_collection) && ccall) {
            // v(i): an element of a collection.
            int close = Match(t_, cn);
            // v(i).field: the server selects a field of an element in parentheses.
            int after = NextSig(t_, close);
            bool field = after < e && t_[after].k == K::Dot;
            const std::string &ref = cref, &key = ckey;
            if (std::string chain; key.empty() && nested_elems_.count(celem) && !no_bare_calls_) {
                // t(i)(j), t(i).COUNT: an element that is a collection.
                std::string index = TranslateExpression(Prepare(cn + 1, close, sql));
                std::string element = "(" + ElementSource(ref) + "[" +
                                      (choles.empty() ? "\"SYS\".\"plsql$at\"(" + ref + ", (" + index + "))"
                                                      : "\"SYS\".\"plsql$at_nt\"(" + ref + ", (" + index + "), " +
                                                            choles + ")") +
                                      "])";
                if (int last = close; NestedElementChain(element, celem, after, e, sql, chain, last)) {
                    x.push_back(Raw(chain, k.pos));
                    i = last;
                    continue;
                }
            }
            if (int fn = NextSig(t_, after); field && !no_bare_calls_ && fn < e && IsNameTok(t_[fn]) &&
                                              RecordFieldCollection(celem, NameOf(t_[fn]))) {
                // tab(i).list(j), tab(i).list.COUNT: a collection in a field of the element.
                std::string index = TranslateExpression(Prepare(cn + 1, close, sql)), element, chain;
                if (!key.empty())
                    element = "(" + ref + ").\"v\"[\"SYS\".\"plsql$aa_at\"((" + ref + ").\"k\", (" + index + ")::" +
                              (sql ? "\"pg_catalog\"." + QuotedServerType(key) : key) + ")]";
                else if (!choles.empty())
                    element = ElementSource(ref) + "[\"SYS\".\"plsql$at_nt\"(" + ref + ", (" + index + "), " + choles + ")]";
                else
                    element = ElementSource(ref) + "[\"SYS\".\"plsql$at\"(" + ref + ", (" + index + "))]";
                if (int last = close; ElementFieldChain(element, celem, after, e, sql, chain, last)) {
                    x.push_back(Raw(chain, k.pos));
                    i = last;
                    continue;
                }
            }
            if (!key.empty())
                // Quoted: SQL around it goes through the translator, which
                // would take the names for Oracle's.
                x.push_back(Raw((field ? "((" : "(") + ref + ").\"v\"[\"SYS\".\"plsql$aa_at\"((" + ref + ").\"k\", (",
                                k.pos));
            else if (!choles.empty() && !no_bare_calls_)
                // A deleted element is NO_DATA_FOUND.
                x.push_back(Raw((field ? "(" : "") + ElementSource(ref) + "[\"SYS\".\"plsql$at_nt\"(" + ref + ", (",
                                k.pos));
            else if (std::string lim = !climit.empty() ? climit : LimitOf(u); !lim.empty())
                // A VARRAY's subscript past its limit is ORA-06532, past its
                // count within the limit ORA-06533.
                x.push_back(Raw((field ? "(" : "") + (no_bare_calls_ ? ref : ElementSource(ref)) +
                                    "[\"SYS\".\"plsql$at_varray\"(" + ref + ", " + lim + ", (",
                                k.pos));
            else
                // Checked: past the end is ORA-06533, not NULL (nor, assigned, a longer array).
                x.push_back(Raw((field ? "(" : "") + (no_bare_calls_ ? ref : ElementSource(ref)) +
                                    "[\"SYS\".\"plsql$at\"(" + ref + ", (",
                                k.pos));
            Toks inner = Prepare(cn + 1, close, sql);
            x.insert(x.end(), inner.begin(), inner.end());
            if (!key.empty())
                x.push_back(Raw(")::" + (sql ? "\"pg_catalog\"." + QuotedServerType(key) : key) + ")]" +
                                (field ? ")" : "")));
            else if (!choles.empty() && !no_bare_calls_)
                x.push_back(Raw("), " + choles + ")]" + (field ? ")" : "")));
            else
                x.push_back(Raw(field ? "))])" : "))]"));
            i = close;
            continue;
        }
        if ((local_var || package_collection) && cn < e && t_[cn].k == K::Dot) {
            int m = NextSig(t_, cn);
            std::string meth = m < e && t_[m].k == K::Ident ? Upper(t_[m].text) : "";
            const std::string& v = cref;
            int after = NextSig(t_, m);
            bool margs = after < e && t_[after].k == K::LParen;
            std::string arg;
            int last = m;
            if (margs) {
                int close = Match(t_, after);
                arg = "(" + TranslateExpression(Prepare(after + 1, close, sql)) + ")";
                last = close;
            }
            std::map<std::string, std::string> methods = {
                {"COUNT", "coalesce(cardinality(" + v + "), 0)"},
                {"FIRST", "(CASE WHEN coalesce(cardinality(" + v + "), 0) > 0 THEN 1 END)"},
                {"LAST", "(CASE WHEN coalesce(cardinality(" + v + "), 0) > 0 THEN cardinality(" + v + ") END)"},
                {"LIMIT", !climit.empty() ? climit : LimitOf(u).empty() ? "NULL::integer" : LimitOf(u)}};
            const std::string& key = ckey;
            if (!key.empty()) {
                // Index-by tables: keys in order beside their values.
                methods = {{"COUNT", "coalesce(cardinality((" + v + ").k), 0)"},
                           {"FIRST", "(" + v + ").k[1]"},
                           {"LAST", "(" + v + ").k[cardinality((" + v + ").k)]"}};
                std::string found;
                if (methods.count(meth) && (!margs || arg == "()"))
                    found = methods[meth];
                else if (meth == "EXISTS" && margs)
                    found = "coalesce(" + arg + "::" + key + " = ANY((" + v + ").k), false)";
                else if ((meth == "NEXT" || meth == "PRIOR") && margs)
                    found = "\"SYS\".plsql$aa_neighbour((" + v + ").k, " + arg + "::" + key + ", " +
                            (meth == "NEXT" ? "true" : "false") + ")";
                if (!found.empty()) {
                    x.push_back(Raw(found, k.pos));
                    i = margs ? last : m;
                    continue;
                }
            }
            if (!celem.empty() || (local_var && !sql && SchemaCollection(u))) {
                std::string found = CollectionMethod(climit.empty() && (local_var || IsPackageVar(u)) ? u : "", v,
                                                     meth, arg, margs, choles, climit);
                if (!found.empty()) {
                    x.push_back(Raw(found, k.pos));
                    i = margs ? last : m;
                    continue;
                }
                if (methods.count(meth) && (!margs || arg == "()")) {
                    x.push_back(Raw(methods[meth], k.pos));
                    i = margs ? last : m;
                    continue;
                }
                if (meth == "EXISTS" && margs) {
                    x.push_back(Raw("(" + arg + " BETWEEN 1 AND coalesce(cardinality(" + v + "), 0))", k.pos));
                    i = last;
                    continue;
                }
                if (meth == "NEXT" && margs) {
                    x.push_back(Raw("(CASE WHEN " + arg + " + 1 <= coalesce(cardinality(" + v + "), 0) THEN " + arg +
                                        " + 1 END)",
                                    k.pos));
                    i = last;
                    continue;
                }
                if (meth == "PRIOR" && margs) {
                    x.push_back(Raw("(CASE WHEN " + arg + " - 1 >= 1 THEN " + arg + " - 1 END)", k.pos));
                    i = last;
                    continue;
                }
            }
        }
        if (!local_var && k.k == K::Ident && !ctx_.package.empty() && spec_) {
            // Members of the package being translated, unqualified.
            bool is_var = spec_->variables.count(u) || own_.variables.count(u);
            if (is_var && sql && ColumnHidesPackageVar(i)) {
                x.push_back(k);
                continue;
            }
            bool is_fn = spec_->functions.count(u) || own_.functions.count(u);
            if (is_var && !call && !no_bare_calls_ && !PackageHoles(u).empty() && !(n < e && t_[n].k == K::Dot) &&
                !(n < e && W(n, "IS"))) {
                // Handed on whole: SQL sees the elements left; PL/SQL takes
                // it only while it has no holes.
                x.push_back(Raw(std::string(sql ? "\"SYS\".\"plsql$compact\"(" : "\"SYS\".\"plsql$dense\"(") +
                                    MemberName(ctx_.owner, ctx_.package, u) + "(), " + PackageHoles(u) + ")",
                                k.pos));
                continue;
            }
            if (is_var || is_fn) {
                // A record's field is read from the value the getter returns.
                bool field = is_var && !call && n < e && t_[n].k == K::Dot;
                x.push_back(Raw((field ? "(" : "") + MemberName(ctx_.owner, ctx_.package, u) + (!call ? "()" : "") +
                                    (field ? ")" : ""),
                                k.pos));
                continue;
            }
        }
        if (!local_var && n < e && t_[n].k == K::Dot && (k.k == K::Ident || k.k == K::QIdent) && !BlockLabel(u).empty()) {
            // label.name: a variable of that enclosing block
            int m = NextSig(t_, n);
            if (m < e && (t_[m].k == K::Ident || t_[m].k == K::QIdent)) {
                x.push_back(Raw(QuotedName(BlockLabel(u)) + "." + QuotedName(NameOf(t_[m])), k.pos));
                i = m;
                continue;
            }
        }
        if (!local_var && n < e && t_[n].k == K::Dot && k.k == K::Ident) {
            // package.member (a variable, or a function with or without arguments)
            int m = NextSig(t_, n);
            // [SYS.]package.member(...) of a package SYS keeps as functions
            // ("SYS"."DBMS_AQADM.CREATE_QUEUE").
            int pkg = u == "SYS" ? m : i;
            int dot = NextSig(t_, pkg);
            int member = NextSig(t_, dot);
            if (pkg < e && t_[pkg].k == K::Ident && IsSysFunctionPackage(NameOf(t_[pkg])) && dot < e &&
                t_[dot].k == K::Dot && member < e && t_[member].k == K::Ident && NextSig(t_, member) < e &&
                t_[NextSig(t_, member)].k == K::LParen) {
                x.push_back(Raw("\"SYS\"." + QuotedName(NameOf(t_[pkg]) + "." + NameOf(t_[member])), k.pos));
                i = member;
                continue;
            }
            // DBMS_SQL.NATIVE, DBMS_LOB.SESSION and the like: constants, functions without arguments.
            if (pkg < e && (Upper(t_[pkg].text) == "DBMS_SQL" || Upper(t_[pkg].text) == "DBMS_LOB") && dot < e &&
                t_[dot].k == K::Dot && member < e && t_[member].k == K::Ident) {
                x.push_back(Raw("\"SYS\"." + QuotedName(Upper(t_[pkg].text) + "." + Upper(t_[member].text)) + "()",
                                k.pos));
                i = member;
                continue;
            }
            if (int last = i; OwnerCollectionConstructor(i, e, x, last)) {
                i = last;
                continue;
            }
            if (u == Upper(session_.user) && m < e && t_[m].k == K::Ident && NextSig(t_, m) < e &&
                t_[NextSig(t_, m)].k == K::LParen) {
                // user.routine(...)
                x.push_back(Raw(QuotedName(u) + "." + QuotedName(NameOf(t_[m])), k.pos));
                i = m;
                continue;
            }
            if (!sql && u == Upper(session_.user) && m < e && IsNameTok(t_[m]) &&
                !(NextSig(t_, m) < e && (t_[NextSig(t_, m)].k == K::LParen || t_[NextSig(t_, m)].k == K::Dot)) &&
                IsStandaloneFunction(u, NameOf(t_[m]))) {
                // user.function without parentheses
                x.push_back(Raw(QuotedName(u) + "." + QuotedName(NameOf(t_[m])) + "()", k.pos));
                i = m;
                continue;
            }
            if (!sql && IsBuiltinPackage(u) && m < e && t_[m].k == K::Ident &&
                (NextSig(t_, m) >= e || (t_[NextSig(t_, m)].k != K::LParen && t_[NextSig(t_, m)].k != K::Dot))) {
                // A built-in package's constant (DBMS_SESSION.REINITIALIZE)
                // or function named without arguments.
                x.push_back(Raw(Lower(u) + "." + Lower(NameOf(t_[m])) + "()", k.pos));
                i = m;
                continue;
            }
            if (m < e && (t_[m].k == K::Ident || t_[m].k == K::QIdent) && !IsBuiltinPackage(u) &&
                u != Upper(session_.user) && u != "SYS" && u != "PUBLIC") {
                int after = NextSig(t_, m);
                bool mcall = after < e && t_[after].k == K::LParen;
                // alias.column(+) in SQL marks an outer join, never a call.
                if (mcall && sql) {
                    int plus = NextSig(t_, after);
                    int close = plus < e ? NextSig(t_, plus) : e;
                    if (close < e && t_[plus].k == K::Op && t_[plus].text == "+" && t_[close].k == K::RParen)
                        mcall = false;
                }
                bool own = u == ctx_.package;
                int after2 = NextSig(t_, after);
                bool three = after < e && t_[after].k == K::Dot && after2 < e;
                // sequence.NEXTVAL in an expression is the sequence's, as in SQL.
                bool sequence = !mcall && (Upper(t_[m].text) == "NEXTVAL" || Upper(t_[m].text) == "CURRVAL");
                // In SQL pkg.variable of another package is that variable
                // too, unless a table of that name comes first.
                bool other_var = sql && !mcall && !own && !three && PackageVariableInSql(u, NameOf(t_[m]));
                // owner.pkg.var of another schema's package.
                if (int var = three ? NextSig(t_, after) : e; three && !mcall && !own && var < e && IsNameTok(t_[var]) &&
                    !(NextSig(t_, var) < e && (t_[NextSig(t_, var)].k == K::LParen || t_[NextSig(t_, var)].k == K::Dot))) {
                    PackageSpec other, mine;
                    if (!FindSpec(ctx_.owner, u, mine) && FindSpec(u, NameOf(t_[m]), other) &&
                        other.variables.count(NameOf(t_[var])) && !other.variables.count(NameOf(t_[var]) + "$DEL")) {
                        x.push_back(Raw(QuotedName(u) + "." + QuotedName(NameOf(t_[m]) + "." + NameOf(t_[var])) + "()",
                                        k.pos));
                        i = var;
                        continue;
                    }
                }
                // An invoker's rights unit's PL/SQL names the owner's package.
                const std::string schema = own || sql ? "" : InvokerCallSchema(u, false);
                if (three && !mcall && t_[after].k == K::Dot && PackageRecordField(u, NameOf(t_[m]), sql)) {
                    std::string member = NameOf(t_[m]);
                    std::string q = own ? MemberName(ctx_.owner, u, member)
                                        : (schema.empty() ? "" : schema + ".") + QuotedName(u + "." + member);
                    x.push_back(Raw("(" + q + "())", k.pos));
                    i = m;
                    continue;
                }
                if (!three && !sequence && (!sql || mcall || own || other_var)) {
                    std::string member = NameOf(t_[m]);
                    std::string q = own ? MemberName(ctx_.owner, u, member)
                                        : (schema.empty() ? "" : schema + ".") + QuotedName(u + "." + member);
                    std::string holes = mcall || no_bare_calls_ || W(after, "IS") ? "" : PackageVarHoles(u, member);
                    if (!holes.empty())
                        // A nested table with holes handed on whole.
                        x.push_back(Raw(std::string(sql ? "\"SYS\".\"plsql$compact\"(" : "\"SYS\".\"plsql$dense\"(") +
                                            q + "(), " + holes + ")",
                                        k.pos));
                    else
                        x.push_back(Raw(q + (mcall ? "" : "()"), k.pos));
                    i = m;
                    continue;
                }
            }
        }
        if (local_var && sql && !no_bare_calls_ && !HolesOf(u).empty() && !(n < e && (t_[n].k == K::Dot || t_[n].k == K::LParen)) &&
            !(p >= b && t_[p].k == K::Dot) &&
            (session_.table_columns ? !NamedTableHas(i, SqlStatementBounds(i).first, SqlStatementBounds(i).second)
                                    : p > b && t_[p].k == K::LParen && Is(t_, PrevSig(t_, p), "TABLE"))) {
            // (A column of that name of a table the statement names wins.)
            // SQL sees the elements left, in index order.
            x.push_back(Raw("\"SYS\".\"plsql$compact\"(" + QuotedName(u) + ", " + HolesOf(u) + ")", k.pos));
            continue;
        }
        if (local_var && !sql && !no_bare_calls_ && !HolesOf(u).empty() && !(n < e && (t_[n].k == K::Dot || t_[n].k == K::LParen)) &&
            MultisetOperand(i)) {
            // A multiset operator reads the elements left.
            x.push_back(Raw("\"SYS\".\"plsql$compact\"(" + QuotedName(u) + ", " + HolesOf(u) + ")", k.pos));
            continue;
        }
        if (local_var && !sql && !no_bare_calls_ && !HolesOf(u).empty() && !(n < e && (t_[n].k == K::Dot || t_[n].k == K::LParen)) &&
            !(call_statement_ && DirectArgument(i)) && !(n < e && W(n, "IS"))) {
            // Handed on whole: only while it has no holes.
            x.push_back(Raw("\"SYS\".\"plsql$dense\"(" + QuotedName(u) + ", " + HolesOf(u) + ")", k.pos));
            continue;
        }
        if (local_var && sql && k.k == K::Ident && p > b && t_[p].k == K::LParen && Is(t_, PrevSig(t_, p), "TABLE") &&
            n < e && t_[n].k == K::RParen) {
            // TABLE(v) of a variable: quoted, so no function of that name is taken for it.
            x.push_back(Raw(QuotedName(u), k.pos));
            continue;
        }
        if (std::string schema = sql || local_var || (n < e && t_[n].k == K::Dot) ? "" : InvokerCallSchema(u, true);
            !schema.empty()) {
            // An invoker's rights unit's PL/SQL calls the owner's routine.
            x.push_back(Raw(schema + "." + QuotedName(u), k.pos));
            if (BareFunctionCall(i, b, e))
                x.push_back(Raw("()"));
            continue;
        }
        x.push_back(k);
        if (sql ? BareSqlFunctionCall(i, b, e) : BareFunctionCall(i, b, e))
            x.push_back(Raw("()"));
    next_token:;
    }
    for (; !field_calls.empty(); field_calls.pop_back())
        x.push_back(Raw(")"));
    close_before(e);
    for (; close != integers.after.end(); ++close)
        x.push_back(Raw(close->second));
    return x;
}

std::string BodyTranslator::Expr(int b, int e, bool sql)
{
    Toks x = Prepare(b, e, sql);
    return TranslateExpression(x);
}

void BodyTranslator::NoteRowColumn(int bind_at, int bit)
{
    int dot = Next(bind_at), col = Next(dot);
    if (col < static_cast<int>(t_.size()) && t_[dot].k == K::Dot &&
        (t_[col].k == K::Ident || t_[col].k == K::QIdent))
        row_columns[NameOf(t_[col])] |= bit;
}

// An assignment target or INTO item as the server names it.
std::string BodyTranslator::Target(int b, int e)
{
    std::vector<int> s = SigIndexes(t_, b, e);
    if (!s.empty() && t_[s[0]].k == K::Bind) {
        std::string name = Upper(t_[s[0]].text);
        auto alias = ctx_.row_aliases.find(name);
        if (ctx_.trigger && alias != ctx_.row_aliases.end())
            name = alias->second;
        if (ctx_.trigger && (name == "NEW" || name == "OLD")) {
            if (trigger_refusal == 0 && !ctx_.row_trigger && !compound_)
                trigger_refusal = 4082;
            else if (trigger_refusal == 0 && name == "OLD")
                trigger_refusal = 4085;
            else if (trigger_refusal == 0 && (ctx_.after_row || after_row_section_))
                trigger_refusal = 4084;
            NoteRowColumn(s[0], name == "NEW" ? kNewOut : kOldIn);
            std::string r = name == "NEW" ? "\"new\"" : "\"old\"";
            for (size_t k = 1; k < s.size(); ++k)
                r += t_[s[k]].k == K::Dot ? "." : QuotedName(NameOf(t_[s[k]]));
            return r;
        }
    }
    // record.field.field as a target stays a path (the server assigns to
    // nested fields); in expressions it is read with parentheses.
    bool path = s.size() >= 5 && (t_[s[0]].k == K::Ident || t_[s[0]].k == K::QIdent) && FindVar(NameOf(t_[s[0]]));
    for (size_t k = 0; path && k < s.size(); ++k)
        path = k % 2 ? t_[s[k]].k == K::Dot : (t_[s[k]].k == K::Ident || t_[s[k]].k == K::QIdent);
    if (path && s.size() % 2 == 1) {
        std::string r;
        for (size_t k = 0; k < s.size(); ++k)
            r += k % 2 ? "." : QuotedName(NameOf(t_[s[k]]));
        return r;
    }
    bool saved = no_bare_calls_;
    no_bare_calls_ = true;
    std::string target = Expr(b, e);
    no_bare_calls_ = saved;
    return target;
}

std::string BodyTranslator::Sql(int b, int e, bool cursor_query)
{
    CheckPackageMembers(b, e, true);
    Toks x = Prepare(b, e, true);
    if (cursor_query)
        ExpandCursorStars(b, e, x);
    std::string text;
    for (const Tok& k : x)
        text += k.text;
    Translation tr = Translate(text, session_);
    int allowed = 0;
    for (int i = b; i < e; ++i)
        allowed += static_cast<int>(std::count(t_[i].text.begin(), t_[i].text.end(), '\n'));
    return FitLines(tr.text, allowed);
}

// ---------------------------------------------------------------- exceptions

std::string BodyTranslator::ExceptionState(const std::string& qualified) const
{
    return UserExceptionState(qualified);
}

// The exception named at `at` (name or package.name); `last` is its last token.
BodyTranslator::ExceptionRef BodyTranslator::ResolveException(int at, int& last)
{
    last = at;
    std::string name = NameOf(t_[at]);
    int n = Next(at);
    if (n < static_cast<int>(t_.size()) && t_[n].k == K::Dot) {
        int m = Next(n);
        last = m;
        if (!(spec_ && name == ctx_.package)) {
            // Another package's exception tied to a number by EXCEPTION_INIT
            // is that number's error, raised or handled.
            PackageSpec other;
            if (FindSpec(ctx_.owner, name, other) && other.exception_codes.count(NameOf(t_[m])))
                return {other.exception_codes.at(NameOf(t_[m])), "", nullptr};
            return {0, ExceptionState(ctx_.owner + "." + name + "." + NameOf(t_[m])), nullptr};
        }
        name = NameOf(t_[m]);
    }
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto c = it->exceptions.find(name);
        if (c != it->exceptions.end())
            return c->second;
    }
    const PackageSpec* specs[] = {&own_, spec_};
    for (const PackageSpec* ps : specs) {
        if (!ps)
            continue;
        auto code = ps->exception_codes.find(name);
        if (code != ps->exception_codes.end())
            return {code->second, "", nullptr};
        if (ps->exceptions.count(name))
            return {0, ExceptionState(ctx_.owner + "." + ctx_.package + "." + name), nullptr};
    }
    if (const Predefined* p = FindPredefined(name))
        return {p->code, "", p};
    return {0, ExceptionState(ctx_.owner + "." + name), nullptr, at == last};
}

// The condition under which a handler for the exception at `at` runs, in
// terms of "SQLCODE$" and sqlstate.
std::string BodyTranslator::Condition(int at, int& last)
{
    ExceptionRef e = ResolveException(at, last);
    return e.code ? "\"SQLCODE$\" = " + std::to_string(e.code) : std::string(state_expr_) + " = '" + e.state + "'";
}

std::string BodyTranslator::RaiseFor(int at, int& last)
{
    ExceptionRef e = ResolveException(at, last);
    return e.predefined ? RaisePredefined(*e.predefined) : RaiseUser(e.state, e.code);
}

// ---------------------------------------------------------------- declarations

int BodyTranslator::Declarations(int i, Out& o, bool package_level)
{
    // Initial values have no statement to run calls before.
    bool saved = hoisting_;
    hoisting_ = false;
    i = DeclarationList(i, o, package_level);
    hoisting_ = saved;
    return i;
}

int BodyTranslator::DeclarationList(int i, Out& o, bool package_level)
{
    int n = static_cast<int>(t_.size());
    if (!package_level && !scopes_.empty()) {
        std::set<std::string> names = SectionRoutineNames(i);
        scopes_.back().section_routines.insert(names.begin(), names.end());
    }
    bool bodies = false;
    while (i < n && !W(i, "BEGIN") && !W(i, "END")) {
        if (W(i, "PROCEDURE") || W(i, "FUNCTION")) {
            if (package_level)
                return i;
            bodies = bodies || RoutineHasBody(i);
            // A local routine lives beside the unit, under a name of its own.
            int name_tok = Next(i);
            std::string local = NameOf(t_[name_tok]);
            // Overloads and a forward declaration share the section's name.
            std::string qualified;
            auto known = scopes_.back().routines.find(local);
            if (known == scopes_.back().routines.end())
                PrepareLocalRoutines(i, local);
            // Overloads no call can tell apart each keep a server routine.
            if (known != scopes_.back().routines.end() && !scopes_.back().ambiguous.count(local))
                qualified = known->second;
            else
                qualified = LocalRoutineName(local);
            scopes_.back().routines[local] = qualified;
            if (W(i, "FUNCTION"))
                scopes_.back().functions.insert(local);
            RoutineInfo ri;
            size_t scope = scopes_.size() - 1;
            bool saved_local = local_routine_;
            local_routine_ = true;
            bool shared = scopes_[scope].shared_captures.count(local) > 0;
            pending_captures_ = shared ? scopes_[scope].shared_captures[local] : std::vector<std::string>{};
            i = Routine(i, qualified, &ri);
            local_routine_ = saved_local;
            scopes_[scope].holes_params[local] = ri.holes_params;
            // Overloads: the server chooses by the arguments' types.
            if (scopes_[scope].overloaded.count(local))
                scopes_[scope].params.erase(local);
            else
                scopes_[scope].params[local] = ri.params;
            if (ri.function) {
                auto known = scopes_[scope].returns.find(local);
                scopes_[scope].returns[local] =
                    known == scopes_[scope].returns.end() || known->second == ri.return_oracle ? ri.return_oracle : "";
            }
            if (!shared)
                scopes_[scope].captures[local] = ri.captured;
            if (HasOutParams(ri))
                scopes_[scope].out_functions[local] = ri.params;
            continue;
        }
        if (!package_level && BeginMissing(i))
            return i;
        if (bodies)
            ItemAfterBodies(i, false);
        i = Declaration(i, o, package_level);
    }
    return i;
}

std::string BodyTranslator::LocalName(const std::string& base, const std::string& sep, const std::string& local,
                                      const std::string& tail)
{
    // Nested blocks or routines of one unit may each declare a routine or
    // type of this name; '~' stands in no unquoted name, so no local name
    // meets it.
    std::string name = base + sep + local + tail;
    for (int k = 2; local_names_.count(name); ++k)
        name = base + sep + local + "~" + std::to_string(k) + tail;
    local_names_.insert(name);
    return ctx_.schema + "." + QuotedName(name);
}

std::string BodyTranslator::LocalRoutineName(const std::string& local)
{
    std::string base = ctx_.unit.empty() ? (ctx_.block.empty() ? "ANON" : ctx_.block)
                                         : (ctx_.package.empty() ? ctx_.unit : ctx_.package + "." + ctx_.unit);
    return LocalName(base, "$", local, "");
}

std::string BodyTranslator::LocalTypeName(const std::string& local, const std::string& tail)
{
    return LocalName(ctx_.unit.empty() ? (ctx_.block.empty() ? "ANON" : ctx_.block) : ctx_.unit, ".", local, tail);
}

int BodyTranslator::Declaration(int i, Out& o, bool package_level)
{
    int n = static_cast<int>(t_.size());
    Scope& sc = scopes_.back();
    o.To(LineOf(i));
    int semi = SkipTo(i, K::Semi);
    if (semi >= n)
        Fail(n, "\n\n   ;");
    if (W(i, "PRAGMA")) {
        int what = Next(i);
        if (W(what, "AUTONOMOUS_TRANSACTION") && !package_level) {
            // A block's temporary procedures live in this session only: a
            // session of its own cannot call them.
            if (ctx_.anonymous)
                Restriction(what, "PRAGMA AUTONOMOUS_TRANSACTION in an anonymous block");
            autonomous_ = true;
        }
        if (W(what, "EXCEPTION_INIT")) {
            int open = Next(what);
            int close = Match(t_, open);
            auto args = SplitCommas(t_, open + 1, close);
            if (args.size() == 2) {
                std::string name = NameOf(t_[NextSig(t_, args[0].first - 1)]);
                std::string num;
                for (int k = args[1].first; k < args[1].second; ++k)
                    if (Sig(t_[k]))
                        num += t_[k].text;
                int code = std::atoi(num.c_str());
                sc.exceptions[name] = {code, "", nullptr};
                if (package_level)
                    own_.exception_codes[name] = code;
            }
        }
        return Next(semi);
    }
    if (W(i, "CURSOR")) {
        int name_tok = Next(i);
        std::string name = NameOf(t_[name_tok]);
        int j = Next(name_tok);
        std::string params;
        std::vector<std::string> defaults, names;
        bool defaulted = false;
        if (j < n && t_[j].k == K::LParen) {
            int close = Match(t_, j);
            for (auto [pb, pe] : SplitCommas(t_, j + 1, close)) {
                std::vector<int> ps = SigIndexes(t_, pb, pe);
                int tb = ps.size() > 1 ? ps[1] : pe;
                if (ps.size() > 1 && Is(t_, ps[1], "IN"))
                    tb = ps.size() > 2 ? ps[2] : pe;
                int te = pe;
                for (size_t q = 1; q < ps.size(); ++q)
                    if (Is(t_, ps[q], "DEFAULT") || (t_[ps[q]].k == K::Op && t_[ps[q]].text == ":=")) {
                        te = ps[q];
                        break;
                    }
                std::string type = TypeOf(tb, te);
                // The server's cursors take no defaults: OPEN supplies them.
                bool has_default = te < pe && Next(te) < pe;
                defaults.push_back(has_default ? "(" + Expr(Next(te), pe) + ")::" + BaseTypeOf(type) : "");
                defaulted = defaulted || has_default;
                params += std::string(params.empty() ? "" : ", ") + QuotedName(NameOf(t_[ps[0]])) + " " + type;
                names.push_back(QuotedName(NameOf(t_[ps[0]])) + " " + type);
            }
            j = Next(close);
        }
        if (defaulted && !package_level) {
            sc.cursor_defaults[name] = defaults;
            std::vector<std::string>& quoted = sc.cursor_param_names[name];
            for (const std::string& decl : names)
                quoted.push_back(decl.substr(0, decl.find("\" ") + 1));
        }
        if (W(j, "RETURN"))
            while (j < semi && !W(j, "IS"))
                j = Next(j);
        if (package_level) {
            // Package cursors keep their state for the session: the portal
            // is named after the package, %FOUND and %ROWCOUNT are package state.
            own_.variables[name + "$FOUND"] = "boolean";
            own_.variables[name + "$COUNT"] = "integer";
            package_state = true;
            if (j >= semi) {
                own_.cursors.emplace(name, "");
                // Declared only: the body must define it.
                own_.members.push_back({name, "CURSOR", LineOf(name_tok), ColumnOf(name_tok)});
                return Next(semi);
            }
            j = Expect(j, "IS", "\n\n   is");
            own_.cursors[name] = (params.empty() ? "" : " (" + params + ")") + " FOR " + FitLines(Sql(j, semi, true), 0);
            return Next(semi);
        }
        j = Expect(j, "IS", "\n\n   is");
        std::string query = Sql(j, semi, true);
        sc.cursors.insert(name);
        sc.row_queries[name] = j;
        {
            // The variables its query names, for describing its row.
            std::set<std::string> seen;
            for (int k = j; k < semi; k = Next(k))
                if ((t_[k].k == K::Ident || t_[k].k == K::QIdent) && seen.insert(NameOf(t_[k])).second)
                    if (const Scope* declared = FindVar(NameOf(t_[k]))) {
                        const std::string& type = declared->vars.at(NameOf(t_[k]));
                        if (!type.empty() && type != "record" && type != "refcursor")
                            names.push_back(QuotedName(NameOf(t_[k])) + " " + type);
                    }
            sc.cursor_queries[name] = {query, names};
        }
        sc.tracked.insert(name);
        if (LocksRows(j, semi))
            sc.locking.insert(name);
        sc.vars[name] = "refcursor";
        std::string q = QuotedName(name);
        sc.extras += " " + QuotedName(name + "$FOUND") + " boolean; " + QuotedName(name + "$COUNT") + " integer := 0; " +
                     QuotedName(name + "$ISOPEN") + " boolean := false;";
        o.Put(q + " CURSOR" + (params.empty() ? "" : " (" + params + ")") + " FOR " + query + ";");
        return Next(semi);
    }
    if (W(i, "TYPE") || W(i, "SUBTYPE")) {
        bool subtype = W(i, "SUBTYPE");
        int name_tok = Next(i);
        std::string name = NameOf(t_[name_tok]);
        int is = Expect(Next(name_tok), "IS", "\n\n   is");
        if (subtype) {
            int te = semi;
            for (int k = is; k < semi; ++k)
                if (Is(t_, k, "NOT") || Is(t_, k, "RANGE"))
                    te = std::min(te, k);
            sc.types[name] = TypeOf(is, te);
            // Other units name a package's subtype as pkg.subtype.
            if (package_level)
                own_.types[name] = sc.types[name];
        } else if (W(is, "RECORD")) {
            int open = Next(is);
            int close = Match(t_, open);
            std::string fields, initial;
            std::map<std::string, std::string> field_types;
            std::map<std::string, FieldCollectionType> field_collections;
            bool defaulted = false;
            for (auto [fb, fe] : SplitCommas(t_, open + 1, close)) {
                std::vector<int> fs = SigIndexes(t_, fb, fe);
                int te = fe;
                for (size_t q = 1; q < fs.size(); ++q)
                    if (Is(t_, fs[q], "NOT") || Is(t_, fs[q], "DEFAULT") ||
                        (t_[fs[q]].k == K::Op && t_[fs[q]].text == ":=")) {
                        te = fs[q];
                        break;
                    }
                std::string type = TypeOf(fs.size() > 1 ? fs[1] : fe, te);
                // A field of an integer subtype with a range keeps its values in it.
                const std::string range = fs.size() > 1 && SigIndexes(t_, fs[1], te).size() == 1 &&
                                                  t_[fs[1]].k == K::Ident
                                              ? IntegerSubtypeDomain(t_[fs[1]].text)
                                              : "";
                std::string server_type = range.empty() ? RecordFieldType(type) : range;
                // field type NOT NULL := value: a NULL put there later is ORA-06502.
                bool not_null = false;
                for (size_t q = 1; q + 1 < fs.size() && !not_null; ++q)
                    not_null = Is(t_, fs[q], "NOT") && Is(t_, fs[q + 1], "NULL");
                if (not_null) {
                    std::string domain = LocalTypeName(name, "$" + NameOf(t_[fs[0]]) + "$NN");
                    ddl.push_back("DROP DOMAIN IF EXISTS " + domain + " CASCADE");
                    ddl.push_back(NotNullFieldDomainDdl(domain, server_type));
                    server_type = domain;
                }
                fields += std::string(fields.empty() ? "" : ", ") + QuotedName(NameOf(t_[fs[0]])) + " " + server_type;
                field_types[NameOf(t_[fs[0]])] = type;
                if (FieldCollectionType held; fs.size() > 1 && FieldCollectionDeclared(SigIndexes(t_, fs[1], te), held))
                    field_collections[NameOf(t_[fs[0]])] = held;
                // field type [NOT NULL] := value: the record's variables start with it.
                std::string value = "NULL";
                for (size_t q = 1; q + 1 < fs.size(); ++q)
                    if (Is(t_, fs[q], "DEFAULT") || (t_[fs[q]].k == K::Op && t_[fs[q]].text == ":=")) {
                        value = "(" + Expr(fs[q + 1], fe) + ")" +
                                (RecordFieldType(type) == type ? "::" + BaseTypeOf(type) : "");
                        defaulted = true;
                        break;
                    }
                // A field of a record type whose fields have defaults starts
                // with them, as a variable of that type does.
                if (value == "NULL" && fs.size() > 1) {
                    std::string inner = RecordDefaultOf(SigIndexes(t_, fs[1], te), false);
                    if (!inner.empty()) {
                        value = inner;
                        defaulted = true;
                    }
                }
                if (not_null && value == "NULL")
                    Refuse(fs[0], 218, "PLS-00218: a variable declared NOT NULL must have an initialization assignment");
                initial += std::string(initial.empty() ? "" : ", ") + value;
            }
            std::string qualified = LocalTypeName(name, "");
            if (ctx_.anonymous)
                ddl.push_back("DROP TYPE IF EXISTS " + qualified + " CASCADE");
            else
                ddl.push_back("DROP TYPE IF EXISTS " + qualified + " CASCADE");
            ddl.push_back(RecordTypeDdl(qualified, fields));
            sc.types[name] = qualified;
            sc.fields[qualified] = field_types;
            if (!field_collections.empty())
                sc.field_collections[qualified] = field_collections;
            if (defaulted)
                sc.record_defaults[name] = "ROW(" + initial + ")::" + qualified;
            if (package_level) {
                own_.types[name] = qualified;
                if (defaulted)
                    own_.record_defaults[name] = sc.record_defaults[name];
                if (!field_collections.empty())
                    own_.field_collections[qualified] = field_collections;
            }
        } else if (W(is, "TABLE") || W(is, "VARRAY") || W(is, "VARYING")) {
            int of = is;
            while (of < semi && !W(of, "OF"))
                of = Next(of);
            int te = semi;
            for (int k = of; k < semi; ++k)
                if (Is(t_, k, "INDEX") || Is(t_, k, "NOT")) {
                    te = k;
                    break;
                }
            std::string elem = TypeOf(Next(of), te);
            if (elem == "record")
                if (std::string row = CursorRowType(Next(of), te, name, ddl); !row.empty())
                    elem = row;
            // Arrays of a table's rows are arrays of its row type.
            const std::string rowtype = "%ROWTYPE";
            if (elem.size() > rowtype.size() && elem.compare(elem.size() - rowtype.size(), rowtype.size(), rowtype) == 0)
                elem.resize(elem.size() - rowtype.size());
            if (std::string looked = RecordFieldType(elem); looked != elem) {
                // TABLE OF t.c%TYPE: the server takes no array of a %TYPE,
                // so the elements get a domain of the column's type.
                std::string domain = LocalTypeName(name, "$ELEM");
                ddl.push_back("DROP DOMAIN IF EXISTS " + domain + " CASCADE");
                ddl.push_back("DO $rec$ BEGIN EXECUTE 'CREATE DOMAIN " + domain + " AS " + looked + "'; END $rec$");
                elem = domain;
            }
            elem = NestedElementType(name, elem, Next(of), te);
            std::string type = elem + "[]", key;
            int index_by = te;
            while (index_by < semi && !Is(t_, index_by, "INDEX"))
                index_by = Next(index_by);
            if (W(is, "TABLE") && index_by < semi) {
                // An index-by table: sorted keys beside their values, so
                // it may have holes and string keys.
                int kb = Next(Next(index_by));
                std::string first = kb < semi ? Upper(t_[kb].text) : "";
                std::string kt = Lower(TypeOf(kb, semi));
                bool text = first == "VARCHAR2" || first == "VARCHAR" || first == "STRING" || first == "LONG" ||
                            first == "CHAR" || kt.find("char") != std::string::npos ||
                            kt.find("text") != std::string::npos;
                key = text ? "text" : "integer";
                type = LocalTypeName(name, "");
                ddl.push_back("DROP TYPE IF EXISTS " + type + " CASCADE");
                ddl.push_back("CREATE TYPE " + type + " AS (k " + key + "[], v " + elem + "[])");
                sc.assoc_types[name] = key;
                if (package_level)
                    own_.assoc_keys[name] = key;
            }
            sc.types[name] = type;
            sc.elements[name] = elem;
            // VARRAY(n) / VARYING ARRAY(n): the size limit.
            for (int k = is; k < of; k = Next(k))
                if (t_[k].k == K::LParen && Next(k) < of && t_[Next(k)].k == K::Number) {
                    sc.limits[name] = t_[Next(k)].text;
                    break;
                }
            if (package_level) {
                own_.types[name] = type;
                own_.elements[name] = elem;
                if (sc.limits.count(name))
                    own_.limits[name] = sc.limits.at(name);
            }
        } else if (W(is, "REF")) {
            sc.types[name] = "refcursor";
            if (package_level)
                own_.types[name] = "refcursor";
        } else {
            Fail(is, "\n\n   record table varray ref");
        }
        return Next(semi);
    }
    // name [CONSTANT] type [NOT NULL] [:= | DEFAULT expr];  or  name EXCEPTION;
    if ((t_[i].k != K::Ident && t_[i].k != K::QIdent) || ReservedWord(i))
        Fail(i, DeclarationStartList(i));
    std::string name = NameOf(t_[i]);
    int j = Next(i);
    if (W(j, "EXCEPTION")) {
        std::string qualified = ctx_.owner + "." + (ctx_.package.empty() ? "" : ctx_.package + ".") + name;
        // An exception that hides one of an enclosing block is another
        // exception: the outer block's handler for its name does not take it.
        for (const Scope& outer : scopes_)
            if (&outer != &sc && outer.exceptions.count(name)) {
                qualified += "@" + std::to_string(t_[i].pos);
                break;
            }
        sc.exceptions[name] = {0, ExceptionState(qualified), nullptr};
        if (package_level)
            own_.exceptions.insert(name);
        return Next(semi);
    }
    bool constant = W(j, "CONSTANT");
    if (constant)
        j = Next(j);
    // A type starts with its name: `.put_line(...)` after `dbms_output` is
    // a statement where the declarations go on.
    if (j < n && t_[j].k != K::Ident && t_[j].k != K::QIdent)
        Fail(j, kTypeStart);
    if (int slip = DeclarationSlip(j, semi); slip >= 0) {
        // Listed, and the parse goes on with the next declaration.
        sc.vars[name] = TypeOf(j, slip);
        sc.declared.insert(name);
        return t_[slip].k == K::Op ? Next(semi) : slip;
    }
    int te = semi, init = -1;
    bool not_null = false;
    for (int k = j; k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (Is(t_, k, "NOT") && Is(t_, Next(k), "NULL")) {
            te = std::min(te, k);
            not_null = true;
        }
        if (Is(t_, k, "DEFAULT") || (t_[k].k == K::Op && t_[k].text == ":=")) {
            te = std::min(te, k);
            init = Next(k);
            break;
        }
    }
    if (te <= j)
        Fail(j, kTypeStart);
    std::string type = TypeOf(j, te);
    not_null = not_null || type == "int4";  // SIMPLE_INTEGER is NOT NULL
    // A local variable of an integer subtype with a range holds its value
    // in that range's domain; NATURALN and POSITIVEN are NOT NULL.
    const std::vector<int> tw = SigIndexes(t_, j, te);
    std::string range = tw.size() == 1 && t_[tw[0]].k == K::Ident ? IntegerSubtypeDomain(t_[tw[0]].text) : "";
    not_null = not_null || (!range.empty() && (Is(t_, tw[0], "NATURALN") || Is(t_, tw[0], "POSITIVEN")));
    if (not_null && init < 0) {
        // Listed alone; the variable is declared without the constraint so
        // that the unit's other errors are listed too, as Oracle lists them.
        Note(i, 218, "PLS-00218: a variable declared NOT NULL must have an initialization assignment");
        not_null = false;
        range.clear();
    }
    std::vector<int> ts = SigIndexes(t_, j, te);
    std::string type_name = ts.size() == 1 ? NameOf(t_[ts[0]]) : "";
    std::string elem;
    for (auto it = scopes_.rbegin(); it != scopes_.rend() && !type_name.empty(); ++it) {
        auto el = it->elements.find(type_name);
        if (el != it->elements.end()) {
            elem = el->second;
            break;
        }
    }
    if (elem.empty() && spec_ && !type_name.empty()) {
        auto el = spec_->elements.find(type_name);
        if (el != spec_->elements.end())
            elem = el->second;
    }
    std::string key = elem.empty() ? "" : TypeAssocKey(type_name);
    for (auto it = scopes_.rbegin(); it != scopes_.rend() && !elem.empty(); ++it)
        if (it->limits.count(type_name)) {
            sc.limits[name] = it->limits.at(type_name);
            break;
        }
    if (!elem.empty() && !sc.limits.count(name) && spec_ && spec_->limits.count(type_name))
        sc.limits[name] = spec_->limits.at(type_name);
    if (elem.empty() && ts.size() == 3 && t_[ts[1]].k == K::Dot) {
        // pkg.type: a collection type another package declares.
        PackageSpec other;
        if (FindSpec(ctx_.owner, NameOf(t_[ts[0]]), other)) {
            std::string tn = NameOf(t_[ts[2]]);
            if (other.elements.count(tn))
                elem = other.elements.at(tn);
            if (other.assoc_keys.count(tn))
                key = other.assoc_keys.at(tn);
            if (other.limits.count(tn))
                sc.limits[name] = other.limits.at(tn);
        }
    }
    if (elem.empty())
        elem = SchemaCollectionType(ts, sc.limits, name);
    // A name declared twice is usable nowhere (PLS-00371 where it is used);
    // a unit that never uses it compiles, with its first declaration.
    if (!sc.declared.insert(name).second) {
        sc.duplicates.insert(name);
        return Next(semi);
    }
    bool untyped = false;
    try {
        // A type the server found nothing declares (the compile's second
        // translation): Oracle ignores the item and each use of it.
        if (tw.size() == 1 && (t_[tw[0]].k == K::Ident || t_[tw[0]].k == K::QIdent) &&
            session_.untyped_declarations.count({LineOf(tw[0]), NameOf(t_[tw[0]])})) {
            untyped = true;
            IgnoreItem(i, tw[0], 201, "PLS-00201: identifier '" + NameOf(t_[tw[0]]) + "' must be declared");
        }
        if (constant && init < 0)
            IgnoreItem(i, i, 322,
                       "PLS-00322: declaration of a constant '" + name + "' must contain an initialization assignment");
        CheckColumnTypeReference(i, ts);
        if (init >= 0) {
            CheckSqlOnlyFunctions(i, init, semi, true);
            CheckBuiltinArguments(i, init, semi, true);
            CheckSubqueries(i, init, semi, true);
            CheckNullArguments(i, init, semi, true);
            // A subprogram its section declares only further on: Oracle
            // ignores the declaration (PLS-00313 at the call).
            const size_t listed = errors.size();
            try {
                CheckDeclaredLater(i, init, semi);
            } catch (const Ignored&) {
                if (errors.size() != listed + 2)
                    throw;
                errors[listed].text = "PL/SQL: Item ignored";
                throw ItemIgnored{};
            }
            CheckValueType(i, init, semi, type, true);
        }
    } catch (const ItemIgnored&) {
        // Declared without its value (a type the server cannot make as
        // text), so that the server's check looks at the rest of the unit;
        // the unit's statements that use it are ignored.
        sc.ignored.insert(name);
        init = -1;
        constant = not_null = false;
        range.clear();
        if (untyped || type.find('%') != std::string::npos)
            type = "text";
    }
    if (CheckStringLength(ts))
        type = type.substr(0, type.find('('));
    // A nested table or VARRAY starts atomically NULL; an index-by table empty.
    std::string empty = key.empty() ? "NULL" : "ROW('{}', '{}')";
    // A local nested table keeps the indexes DELETE(n) leaves behind.
    bool sparse = !package_level && !elem.empty() && key.empty() && !sc.limits.count(name);
    // A record whose type gives its fields defaults starts with them: a type
    // of the unit's own blocks, of its package's specification or of another
    // package's (pkg.type).
    std::string record_default = RecordDefaultOf(ts, !elem.empty());
    if (package_level) {
        own_.variables[name] = type;
        if (!range.empty())
            own_.ranges[name] = range + (not_null ? " NOT NULL" : "");
        if (!elem.empty())
            own_.collection_vars[name] = elem;
        // A nested table's deleted indexes: a hidden variable beside it.
        if (!elem.empty() && key.empty() && !sc.limits.count(name) && !constant)
            own_.variables[name + "$DEL"] = "integer[]";
        if (!key.empty())
            own_.assoc_vars[name] = key;
        if (sc.limits.count(name))
            own_.limits[name] = sc.limits.at(name);
        if (constant)
            own_.constants.insert(name);
        package_state = package_state || !constant || !CompileTimeConstant(t_, init, semi);
        // Package state lives in the session: the initialiser sets it.
        if (init >= 0)
            o.Put("PERFORM " + MemberName(ctx_.owner, ctx_.package, name + "$SET") + "(" +
                  ToTyped(Expr(init, semi), BaseTypeOf(type)) + ");");
        else if (!elem.empty())
            o.Put("PERFORM " + MemberName(ctx_.owner, ctx_.package, name + "$SET") + "(" + empty + "::" + type + ");");
        else if (compound_)
            o.Put("PERFORM " + MemberName(ctx_.owner, ctx_.package, name + "$SET") + "(NULL::" + type + ");");
        else if (!record_default.empty())
            // A record whose type gives its fields defaults starts with them.
            o.Put("PERFORM " + MemberName(ctx_.owner, ctx_.package, name + "$SET") + "(" + record_default + ");");
        return Next(semi);
    }
    sc.vars[name] = type;
    if (ts.size() == 3 && t_[ts[1]].k == K::Op && t_[ts[1]].text == "%" && Is(t_, ts[2], "ROWTYPE"))
        if (int query = RowQueryOf(NameOf(t_[ts[0]])); query >= 0)
            sc.row_queries[name] = query;
    // A constant is no assignment target, as an IN parameter is not.
    if (constant)
        sc.in_params.insert(name);
    if (!elem.empty())
        sc.collections[name] = elem;
    if (!key.empty())
        sc.assocs[name] = key;
    if (Upper(type) == "REFCURSOR")
        sc.tracked.insert(name);
    if (Upper(type) == "REFCURSOR")
        sc.extras += " " + QuotedName(name + "$FOUND") + " boolean; " + QuotedName(name + "$COUNT") +
                     " integer := 0; " + QuotedName(name + "$ISOPEN") + " boolean := false;";
    std::string text = QuotedName(name) + (constant ? " CONSTANT " : " ") + (range.empty() ? type : range) +
                       (not_null ? " NOT NULL" : "");
    if (init >= 0)
        text += " := " + (BaseTypeOf(type) == "oracle.date" ? ToTyped(Expr(init, semi), "oracle.date") : Expr(init, semi));
    else if (!key.empty())
        text += " := " + empty;
    else if (!record_default.empty())
        text += " := " + record_default;
    if (sparse) {
        text += "; " + QuotedName(name + "$DEL") + " integer[]";
        sc.sparse.insert(name);
    }
    o.Put(text + ";");
    return Next(semi);
}

// ---------------------------------------------------------------- blocks

int BodyTranslator::BlockRest(int i, Out& o, const std::string& trailer)
{
    bool section_end = section_end_;
    section_end_ = false;
    o.To(LineOf(i));
    // BEGIN forgotten after the declarations: listed where the statements
    // start, which the block takes as its own.
    if (W(i, "BEGIN") || !substituted_.count(i))
        i = Expect(i, "BEGIN", DeclarationStartList(i));
    o.Put("BEGIN " + prologue_);
    prologue_.clear();
    std::string savepoint = std::move(pending_block_savepoint_);
    pending_block_savepoint_.clear();
    // Right after a SAVEPOINT the block stays one subtransaction, which its
    // handlers' ROLLBACK TO that savepoint relies on.
    bool has_handlers = HandlersOf(PrevSig(t_, i)) >= 0;
    int handled = savepoint.empty() && has_handlers ? OpenHandled(o) : 0;
    // That subtransaction's handlers come first for the errors of its body.
    GuardState outer_guards;
    if (has_handlers && !handled)
        outer_guards = LeaveGuards();
    i = Statements(i, o);
    if (has_handlers && !handled)
        RestoreGuards(std::move(outer_guards));
    if (W(i, "EXCEPTION")) {
        // The block's own subtransaction began at the savepoint: a handler
        // finds the work since then undone.
        if (!savepoint.empty())
            absorbed_savepoints_.push_back(savepoint);
        i = Handlers(i, o, handled);
        if (!savepoint.empty())
            absorbed_savepoints_.pop_back();
    }
    o.To(LineOf(i));
    if (!W(i, "END"))
        Fail(i, kStatementStart);
    if (handled && handled_.size() && handled_.back().id == handled) {
        // The handler section was not there after all.
        o.Put(" END; ");
        handled_.pop_back();
    }
    o.Put(trailer + "END");
    int end = i;
    i = Next(i);
    std::string section;
    if (section_end) {
        int after = TimingPoint(i, section);
        i = after < 0 ? i : after;
    } else if (i < static_cast<int>(t_.size()) && (t_[i].k == K::Ident || t_[i].k == K::QIdent) && !W(i, "IF") &&
               !W(i, "LOOP")) {
        i = Next(i);  // END name
    }
    if (i >= static_cast<int>(t_.size()) && !ctx_.anonymous && !section_end)
        MissingFinalSemicolon(end);
    if (i < static_cast<int>(t_.size()) && t_[i].k != K::Semi)
        Fail(i, "\n\n   ;");
    o.Put(";");
    return Next(i);
}

int BodyTranslator::Handlers(int i, Out& o, int handled)
{
    o.To(LineOf(i));
    if (handled) {
        o.Put(HandledDispatch(handled));
        handled_.back().handling = true;
    } else {
        // Where the error happened tells VALUE_ERROR from SQL's errors.
        o.Put("EXCEPTION WHEN OTHERS THEN GET STACKED DIAGNOSTICS \"ERRCTX$\" = PG_EXCEPTION_CONTEXT; "
              "\"SQLCODE$\" := \"SYS\".\"PLSQL$SQLCODE\"(sqlstate, sqlerrm, \"ERRCTX$\"); "
              "\"SQLERRM$\" := \"SYS\".\"PLSQL$SQLERRM\"(sqlstate, sqlerrm, \"ERRCTX$\");");
        // A ROLLBACK TO on its way to its savepoint's block passes handlers by.
        if (open_regions_ > 0)
            o.Put(" IF sqlstate LIKE 'S%' THEN RAISE; END IF;");
        scopes_.back().extras += " \"SQLCODE$\" integer; \"SQLERRM$\" text; \"ERRCTX$\" text;";
    }
    i = Next(i);
    bool first = true, others = false;
    std::string match;
    ++handler_depth_;
    handling_ids_.push_back(handled);
    while (W(i, "WHEN")) {
        o.To(LineOf(i));
        int j = Next(i);
        std::string cond;
        while (true) {
            if (W(j, "OTHERS")) {
                others = true;
                cond = "";
                j = Next(j);
                break;
            }
            int last;
            std::string c = Condition(j, last);
            if (handled) {
                ExceptionRef e = ResolveException(j, last);
                match += (match.empty() ? "" : ",") + (e.code ? std::to_string(e.code) : e.state);
                // The handlers run outside the guard that caught the error.
                std::string saved = "\"E$" + std::to_string(handled) + "\"[1]";
                state_expr_ = saved.c_str();
                c = Condition(j, last);
                state_expr_ = "sqlstate";
            }
            cond += (cond.empty() ? "" : " OR ") + c;
            j = Next(last);
            if (!W(j, "OR"))
                break;
            j = Next(j);
        }
        // A handler's first statement right after its names: THEN is put there.
        if (!W(j, "THEN") && j < static_cast<int>(t_.size()) && OperandsMeet(i, j))
            j = SubstituteWord(j, "THEN", "\n\n   . then or");
        else
            j = Expect(j, "THEN", "\n\n   . then or");
        if (others)
            o.Put(first ? " IF true THEN " : " ELSE ");
        else
            o.Put(std::string(first ? " IF " : " ELSIF ") + cond + " THEN ");
        first = false;
        i = Statements(j, o);
        if (others)
            break;
    }
    --handler_depth_;
    handling_ids_.pop_back();
    o.To(LineOf(i));
    if (first)
        Fail(i, "\n\n   pragma when");
    if (handled) {
        marks_[handled_.back().match] = others ? "*" : match;
        o.Put(" END IF;" + HandledEnd(handled));
        handled_.pop_back();
        return i;
    }
    o.Put(others ? " END IF; " : " ELSE RAISE; END IF; ");
    return i;
}

// The initial value of a record type whose fields have defaults, for the
// type written in tokens ts: a type of the unit's own blocks, of its
// package's specification or of another package's (pkg.type).
std::string BodyTranslator::RecordDefaultOf(const std::vector<int>& ts, bool collection) const
{
    const std::string type_name = ts.size() == 1 ? NameOf(t_[ts[0]]) : "";
    for (auto it = scopes_.rbegin(); it != scopes_.rend() && !type_name.empty(); ++it)
        if (it->record_defaults.count(type_name))
            return it->record_defaults.at(type_name);
    if (collection)
        return "";
    if (spec_ && spec_->record_defaults.count(type_name))
        return spec_->record_defaults.at(type_name);
    if (ts.size() == 3 && t_[ts[1]].k == K::Dot) {
        PackageSpec other;
        if (FindSpec(ctx_.owner, NameOf(t_[ts[0]]), other) && other.record_defaults.count(NameOf(t_[ts[2]])))
            return other.record_defaults.at(NameOf(t_[ts[2]]));
    }
    return "";
}

int BodyTranslator::Statements(int i, Out& o)
{
    int n = static_cast<int>(t_.size());
    // GOTO goes forward to a label of its own or an enclosing statement
    // list: the statements before the label become a labelled block that
    // the GOTO leaves.
    std::string mark;
    std::vector<std::string> labels;
    if (!goto_targets_.empty()) {
        mark = NewMark();
        o.Put(mark);
    }
    const int first = i;
    frames_.push_back(ListFrame{});
    frames_.back().loop = next_list_is_loop_;
    next_list_is_loop_ = false;
    frames_.back().if_arm = next_list_if_arm_;
    next_list_if_arm_ = -1;
    while (i < n && !W(i, "END") && !W(i, "ELSIF") && !W(i, "ELSE") && !W(i, "WHEN") && !W(i, "EXCEPTION")) {
        // A stray ";" (after THEN, or a second one): Oracle names it and
        // reads on past it, so the statements after it are analysed too.
        if (t_[i].k == K::Semi) {
            if (stray_semicolons_.insert(i).second)
                Note(i, 103, std::string("PLS-00103: Encountered the symbol \";\" when expecting one of the following:") +
                                 (i > first ? kStatementNext : kStatementStart));
            i = Next(i);
            continue;
        }
        // A statement after a ROLLBACK TO: it runs after the rollback. One
        // to this list's last savepoint ends a subtransaction block that
        // began at the savepoint, and the list goes on in a new one, so the
        // savepoint stays for the statements after.
        {
            ListFrame& f = frames_.back();
            std::vector<std::pair<std::string, std::string>> ended, other;
            for (const auto& p : f.pending)
                (!f.regions.empty() && p.second == f.regions.back().second ? ended : other).push_back(p);
            if (!ended.empty()) {
                o.Put(" EXCEPTION WHEN SQLSTATE '" + f.regions.back().second + "' THEN NULL; END;");
                ++f.opens.back().second;
                ResolveRollbacks(ended, true);
            }
            ResolveRollbacks(other, false);
            f.pending.clear();
            // COMMIT and ROLLBACK (and DDL) erase the list's savepoints:
            // their subtransaction blocks end before the statement that
            // holds one (the server commits in none), and a ROLLBACK TO one
            // of them after it is ORA-01086.
            if (!f.regions.empty() && EndsTransaction(i)) {
                for (auto r = f.regions.rbegin(); r != f.regions.rend(); ++r) {
                    o.Put(" EXCEPTION WHEN SQLSTATE '" + r->second + "' THEN NULL; END;");
                    --open_regions_;
                }
                f.regions.clear();
            }
        }
        if (!mark.empty() && t_[i].k == K::Op && t_[i].text == "<" && Next(i) < n && t_[Next(i)].text == "<") {
            int name = Next(Next(i));
            std::string label = NameOf(t_[name]);
            if (goto_targets_.count(label)) {
                o.To(LineOf(i));
                o.Put("END; ");
                labels.push_back(label);
                int after = Next(Next(Next(name)));
                // The server takes labels on blocks and loops only.
                if (!(W(after, "LOOP") || W(after, "WHILE") || W(after, "FOR") || W(after, "BEGIN") ||
                      W(after, "DECLARE"))) {
                    i = after;
                    continue;
                }
            }
        }
        // What an ignored statement left half done is dropped: the unit
        // does not compile, and Oracle analyses the statements after it.
        size_t scopes = scopes_.size(), list_frames = frames_.size(), handled = handled_.size(),
               handling = handling_ids_.size(), ifs = ifs_.size();
        int depth = handler_depth_, statement = statement_at_;
        bool run = in_run_, arm = arm_calls_, no_bare = no_bare_calls_, hoisting = hoisting_;
        size_t written = o.s.size();
        int written_line = o.line;
        auto restore = [&] {
            scopes_.erase(scopes_.begin() + static_cast<long>(scopes), scopes_.end());
            frames_.erase(frames_.begin() + static_cast<long>(list_frames), frames_.end());
            handled_.erase(handled_.begin() + static_cast<long>(handled), handled_.end());
            handling_ids_.erase(handling_ids_.begin() + static_cast<long>(handling), handling_ids_.end());
            ifs_.resize(ifs);
            handler_depth_ = depth;
            statement_at_ = statement;
            in_run_ = run;
            arm_calls_ = arm;
            no_bare_calls_ = no_bare;
            hoisting_ = hoisting;
        };
        if (int semi = UnclosedCall(i); semi >= 0) {
            i = Next(semi);
            continue;
        }
        try {
            int after = GuardedRun(i, o);
            i = after != i ? after : Statement(i, o);
        } catch (const Ignored& ignored) {
            restore();
            // The server's check reads the rest of the unit: none of this
            // statement may reach it.
            o.s.resize(written);
            o.line = written_line;
            i = Next(StatementEnd(std::max(ignored.statement, i)));
        } catch (const SyntaxAbort& failed) {
            int resume = ResumeAfter(i, failed.at);
            if (resume < 0)
                throw;
            restore();
            i = resume;
        }
    }
    if (!mark.empty()) {
        std::string open;
        for (auto it = labels.rbegin(); it != labels.rend(); ++it)
            open += "<<" + QuotedName("GOTO$" + *it) + ">> BEGIN ";
        marks_[mark] = open;
    }
    if (i >= n)
        Fail(n, i > first ? kStatementNext : kStatementStart);
    ListFrame frame = std::move(frames_.back());
    frames_.pop_back();
    for (auto r = frame.regions.rbegin(); r != frame.regions.rend(); ++r) {
        std::vector<std::pair<std::string, std::string>> rest, tail;
        for (const auto& p : frame.pending)
            (p.second == r->second ? tail : rest).push_back(p);
        ResolveRollbacks(tail, true);
        frame.pending = rest;
        o.Put(" EXCEPTION WHEN SQLSTATE '" + r->second + "' THEN NULL; END;");
        --open_regions_;
    }
    for (const auto& [mark, count] : frame.opens) {
        std::string begins;
        for (int k = 0; k < count; ++k)
            begins += "BEGIN ";
        marks_[mark] = begins;
    }
    if (frame.loop || frames_.empty())
        ResolveRollbacks(frame.pending, false);
    else
        frames_.back().pending.insert(frames_.back().pending.end(), frame.pending.begin(), frame.pending.end());
    return i;
}

void BodyTranslator::ResolveRollbacks(const std::vector<std::pair<std::string, std::string>>& marks, bool tail)
{
    for (const auto& [mark, state] : marks)
        marks_[mark] = tail ? "RAISE EXCEPTION USING ERRCODE = '" + state + "', MESSAGE = 'ROLLBACK TO SAVEPOINT';"
                            : "RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-03001: unimplemented feature';";
}

int BodyTranslator::Statement(int i, Out& o)
{
    o.To(LineOf(i));
    std::string outer = std::move(hoisted_);
    hoisted_.clear();
    std::map<int, std::string> outer_at = std::move(hoisted_at_);
    hoisted_at_.clear();
    bool saved = hoisting_;
    hoisting_ = true;
    size_t at = o.s.size();
    bool guarded = Guarded(i);
    bool twin = !guarded && !in_run_ && CallerHandles() && Guardable(i);
    unit_call_.clear();
    commit_test_.clear();
    call_vars_.clear();
    int start = i;
    bool saved_arm = arm_calls_;
    int saved_from = arm_from_, saved_left = arm_left_;
    std::map<int, std::string> outer_armed = std::move(armed_at_);
    armed_at_.clear();
    arm_calls_ = guarded || twin;
    arm_from_ = i;
    arm_left_ = 0;
    int outer_statement = statement_at_;
    statement_at_ = start;
    const bool shadow = !shadow_binds_ && WritesBindsInPlace(start);
    struct Shadowing {
        bool& on;
        bool was;
        ~Shadowing() { on = was; }
    } shadowing{shadow_binds_, shadow_binds_};
    if (shadow) {
        shadow_binds_ = true;
        shadowed_.clear();
    }
    i = StatementText(i, o);
    shadow_binds_ = shadowing.was;
    statement_at_ = outer_statement;
    arm_calls_ = saved_arm;
    arm_from_ = saved_from;
    arm_left_ = saved_left;
    armed_at_ = std::move(outer_armed);
    bool declarations = !guarded && GuardsDeclarations(start, i, o.s.substr(at));
    hoisting_ = saved;
    // Calls of functions with OUT parameters run first, on the statement's
    // line, and so do other functions' calls a guard arms.
    // The statement's own call is armed after them (kCallMark).
    o.s.insert(at, hoisted_ + kCallMark);
    KeepForCall(o, at + hoisted_.size());
    if (!twin && o.s.find_first_of("\x03\x04", at) != std::string::npos)
        o.s.replace(at, std::string::npos, WithArms(o.s.substr(at), guarded));
    // The form for a unit that may commit keeps the mark: its arm goes there.
    std::string plain = guarded ? o.s.substr(at) : std::string();
    if (guarded && !hoisted_.empty()) {
        // What ran first keeps its work when the statement itself then
        // fails, as in Oracle: it has a guard of its own.
        o.s.replace(o.s.find(kCallMark, at), 1, GuardCatch() + " " + SaveCallVariables() + "BEGIN " + ArmCall());
        o.s.insert(at, "BEGIN ");
    } else if (guarded || declarations) {
        o.s.replace(o.s.find(kCallMark, at), 1, guarded ? ArmCall() : std::string());
        // A labelled block keeps its label inside its guard.
        o.s.insert(declarations ? GuardStart(o.s, at) : at,
                   guarded ? SaveCallVariables() + "BEGIN " : std::string("BEGIN "));
    }
    if (guarded || declarations) {
        o.Put((guarded ? AfterCall() : std::string()) + GuardCatch());
        if (guarded)
            CommitOutsideGuard(o, at, plain);
    } else if (twin) {
        ArmedTwin(o, at);
    } else {
        o.s.erase(o.s.find(kCallMark, at), 1);
    }
    if (!ddl_before_.empty()) {
        o.s.insert(at, ddl_before_);
        o.Put(ddl_after_);
        ddl_before_.clear();
        ddl_after_.clear();
    }
    unit_call_.clear();
    commit_test_.clear();
    call_vars_.clear();
    hoisted_ = std::move(outer);
    hoisted_at_ = std::move(outer_at);
    if (shadow)
        ShadowBinds(at, o);
    return i;
}

int BodyTranslator::StatementText(int i, Out& o)
{
    int n = static_cast<int>(t_.size());
    std::string savepoint_before = std::move(block_savepoint_);
    block_savepoint_.clear();
    // <<label>>
    if (t_[i].k == K::Op && t_[i].text == "<" && Next(i) < n && t_[Next(i)].text == "<") {
        int name = Next(Next(i));
        int c1 = Next(name), c2 = Next(c1);
        int after = Next(c2);
        // The server takes labels on blocks and loops only; on other
        // statements only GOTO names them.
        if (W(after, "LOOP") || W(after, "WHILE") || W(after, "FOR") || W(after, "BEGIN") || W(after, "DECLARE"))
            o.Put("<<" + QuotedName(NameOf(t_[name])) + ">> ");
        if (W(after, "BEGIN") || W(after, "DECLARE") || (t_[after].k == K::Op && t_[after].text == "<"))
            pending_labels_.push_back(NameOf(t_[name]));
        else
            pending_labels_.clear();
        return after;
    }
    if (W(i, "DECLARE") || W(i, "BEGIN")) {
        scopes_.push_back(Scope{});
        for (const std::string& label : pending_labels_)
            scopes_.back().labels[label] = pending_labels_.back();
        pending_labels_.clear();
        std::string mark = NewMark();
        o.Put("DECLARE " + mark + " ");
        if (W(i, "DECLARE"))
            i = Declarations(Next(i), o, false);
        pending_block_savepoint_ = savepoint_before;
        i = BlockRest(i, o, "");
        marks_[mark] = scopes_.back().extras;
        scopes_.pop_back();
        return i;
    }
    if (W(i, "IF"))
        return IfStatement(i, o);
    if (W(i, "CASE"))
        return CaseStatement(i, o);
    if (W(i, "LOOP") || W(i, "WHILE") || W(i, "FOR") || W(i, "FORALL"))
        return ForStatement(i, o);
    if (W(i, "NULL") && Next(i) < n && t_[Next(i)].k == K::Semi) {
        o.Put("NULL;");
        return Next(Next(i));
    }
    if (W(i, "EXIT") || W(i, "CONTINUE")) {
        int semi = SkipTo(i, K::Semi);
        std::string text = Upper(t_[i].text);
        int j = Next(i);
        if (j < semi && !W(j, "WHEN")) {
            text += " " + QuotedName(NameOf(t_[j]));
            j = Next(j);
        }
        int run_on = W(j, "WHEN") ? RunsOn(i, semi, j, false) : -1;
        if (run_on >= 0) {
            MissingSemicolon(run_on, PrevSig(t_, run_on), false);
            return run_on;
        }
        if (W(j, "WHEN")) {
            std::string condition;
            std::string test = ArmedTest(Next(j), semi, text + " WHEN (", ")", condition);
            text = test.empty() ? text + " WHEN (" + condition + ")" : test;
        }
        o.Put(text + ";");
        return Next(semi);
    }
    if (W(i, "RETURN")) {
        int semi = SkipTo(i, K::Semi);
        int run_on = Next(i) < semi ? RunsOn(i, semi, i, false) : -1;
        if (run_on >= 0) {
            MissingSemicolon(run_on, PrevSig(t_, run_on), false);
            return run_on;
        }
        if (in_function_ && !ctx_.trigger && !constructor_ && Next(i) < semi)
            CheckValueType(i, Next(i), semi, return_type_, false);
        if (ctx_.trigger)
            o.Put("RETURN " + trigger_return_ + ";");
        else if (constructor_)
            o.Put("RETURN \"SELF\";");
        else if (!in_function_ && Next(i) < semi)
            Semantic(i, i, 372, "In a procedure, RETURN statement cannot contain an expression");
        else if (in_function_ && !pipelined_ && Next(i) >= semi)
            Semantic(i, i, 503, "RETURN <value> statement required for this return from function");
        else if (pipelined_ && Next(i) < semi)
            Semantic(i, i, 633, "RETURN statement in a pipelined function cannot contain an expression");
        else if (pipelined_)
            o.Put("RETURN " + PipedRows() + ";");
        else if (twin_returns_ && Next(i) < semi) {
            if (!ReturnThroughCommitTwin(i, semi, BaseTypeOf(return_type_), o))
                o.Put("\"RET$\" := " + Expr(Next(i), semi) + "; \"RETURN$\" := \"RET$\"; RETURN;");
        }
        else if (out_function_ && Next(i) < semi)
            o.Put("\"RETURN$\" := " + Expr(Next(i), semi) + "; " + holes_back_ + "RETURN;");
        else if (Next(i) < semi)
            o.Put("RETURN " + Expr(Next(i), semi) + ";");
        else
            o.Put(holes_back_ + (ctx_.anonymous && !local_routine_ ? kBlockReturnMark : "") + "RETURN;");
        return Next(semi);
    }
    if (W(i, "PIPE") && W(Next(i), "ROW") && !pipelined_)
        Semantic(i, i, 629, "PIPE statement cannot be used in non-pipelined functions");
    if (W(i, "PIPE") && W(Next(i), "ROW")) {
        // The rows are gathered and handed back whole by RETURN; as texts,
        // since a collection type is a domain, which the server copies
        // whole on every append.
        int semi = SkipTo(i, K::Semi);
        int open = Next(Next(i));
        if (open >= semi || t_[open].k != K::LParen || Match(t_, open) >= semi)
            Fail(open, "\n\n   (");
        o.Put("\"PIPE$\" := pg_catalog.array_append(\"PIPE$\", (" + Expr(Next(open), Match(t_, open)) + ")::text);");
        return Next(semi);
    }
    if (W(i, "RAISE") || W(i, "RAISE_APPLICATION_ERROR"))
        return RaiseStatement(i, o);
    if (W(i, "ROLLBACK") && W(Next(i), "TO")) {
        int semi = SkipTo(i, K::Semi);
        int j = Next(Next(i));
        if (W(j, "SAVEPOINT"))
            j = Next(j);
        if (j >= semi || (t_[j].k != K::Ident && t_[j].k != K::QIdent))
            Fail(j, "\n\n   <an identifier> <a double-quoted delimited-identifier> savepoint");
        std::string name = NameOf(t_[j]);
        if (handler_depth_ > 0 &&
            std::find(absorbed_savepoints_.begin(), absorbed_savepoints_.end(), name) != absorbed_savepoints_.end()) {
            o.Put("NULL;");
            return Next(semi);
        }
        std::string state = SavepointState(name);
        if (state.empty()) {
            o.Put("RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = " +
                  Quote("ORA-01086: savepoint '" + name + "' never established in this session or is invalid") + ";");
            return Next(semi);
        }
        int after = Next(semi);
        if (after < n && !W(after, "END") && !W(after, "ELSIF") && !W(after, "ELSE") && !W(after, "WHEN") &&
            !W(after, "EXCEPTION")) {
            std::string split = SplitAtRollback(state);
            if (!split.empty()) {
                o.Put(split);
                return after;
            }
        }
        std::string mark = NewMark();
        frames_.back().pending.push_back({mark, state});
        o.Put(mark);
        return Next(semi);
    }
    if (W(i, "COMMIT") || W(i, "ROLLBACK")) {
        int semi = SkipTo(i, K::Semi);
        // Only an autonomous trigger ends a transaction (its own).
        if (ctx_.trigger && !autonomous_trigger && !autonomous_) {
            o.Put("RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-04092: cannot " + Upper(t_[i].text) +
                  " in a trigger';");
            return Next(semi);
        }
        commits = true;
        o.Put(SplitAtCommit(i));
        // Open cursors stay open across it, as Oracle's do; those of
        // loops over rows FOR UPDATE end their fetching.
        std::string ended;
        for (const std::string& flag : locking_loops_)
            ended += " " + flag + " := true;";
        // COMMIT and ROLLBACK are SQL statements too: SQL%ROWCOUNT is 0 after them.
        o.Put(StatementEnds() + "PERFORM \"SYS\".plsql$hold_cursors(); " + Upper(t_[i].text) + ";" + ended +
              " \"SQL$ROWCOUNT\" := 0;");
        return Next(semi);
    }
    if (W(i, "SAVEPOINT")) {
        int semi = SkipTo(i, K::Semi);
        int j = Next(i);
        if (j >= semi || (t_[j].k != K::Ident && t_[j].k != K::QIdent))
            Fail(j, "\n\n   <an identifier> <a double-quoted delimited-identifier>");
        std::string name = NameOf(t_[j]);
        std::string state = UserExceptionState("SAVEPOINT." + name);
        state[0] = 'S';
        std::string mark = NewMark();
        o.Put(mark);
        frames_.back().regions.push_back({name, state});
        frames_.back().opens.push_back({mark, 1});
        ++open_regions_;
        block_savepoint_ = name;
        return Next(semi);
    }
    if (W(i, "EXECUTE") && W(Next(i), "IMMEDIATE"))
        return ExecuteImmediate(i, o);
    if (W(i, "OPEN") || W(i, "FETCH") || W(i, "CLOSE"))
        return OpenFetchClose(i, o);
    if (W(i, "SELECT") || W(i, "INSERT") || W(i, "UPDATE") || W(i, "DELETE") || W(i, "MERGE") || W(i, "WITH") ||
        W(i, "LOCK"))
        return SqlStatement(i, o);
    if (W(i, "GOTO")) {
        int semi = SkipTo(i, K::Semi);
        int label = Next(i);
        if (label >= semi || (t_[label].k != K::Ident && t_[label].k != K::QIdent))
            Fail(label, "\n\n   <an identifier> <a double-quoted delimited-identifier>");
        // Only a label further on can be left to: a GOTO back is refused
        // plainly rather than left for the server to misread.
        for (int k = 0; k < i; ++k) {
            const int second = NextSig(t_, k), name = second < i ? NextSig(t_, second) : i;
            if (name < i && t_[k].k == K::Op && t_[k].text == "<" && t_[second].k == K::Op && t_[second].text == "<" &&
                NameOf(t_[name]) == NameOf(t_[label]))
                Restriction(i, "GOTO to a label before it");
        }
        o.Put("EXIT " + QuotedName("GOTO$" + NameOf(t_[label])) + ";");
        return Next(semi);
    }
    if (t_[i].k == K::Ident || t_[i].k == K::QIdent || t_[i].k == K::Bind)
        return AssignOrCall(i, o);
    Fail(i, kStatementStart);
}

// The THEN that ends a condition starting at `from`; where it is missing
// before the next statement, that statement's first token (AfterWord
// gives where the statements start).
int BodyTranslator::ThenOf(int from)
{
    int n = static_cast<int>(t_.size());
    int k = from, cases = 0;
    while (k < n && !(cases == 0 && W(k, "THEN"))) {
        if (t_[k].k == K::Semi)
            Fail(k, kAfterExpression);
        if (W(k, "CASE"))
            ++cases;
        if (W(k, "END") && cases > 0)
            --cases;
        // Two operands side by side: the THEN before the second is missing.
        if (cases == 0 && OperandsMeet(from, k))
            return SubstituteWord(k, "THEN", MissingWordList(from, k, "THEN", true));
        k = t_[k].k == K::LParen ? NextSig(t_, Match(t_, k)) : Next(k);
    }
    if (k >= n)
        Fail(n, kAfterExpression);
    return k;
}

// [ELSE statements] END word: returns the token after the word.
int BodyTranslator::ElseEnd(int i, Out& o, const char* word)
{
    if (W(i, "ELSE")) {
        o.To(LineOf(i));
        o.Put("ELSE ");
        i = Statements(Next(i), o);
    }
    o.To(LineOf(i));
    i = Expect(i, "END", kStatementStart);
    return Expect(i, word, std::string("\n\n   ") + Lower(word));
}

int BodyTranslator::IfStatement(int i, Out& o)
{
    int then = ThenOf(Next(i));
    CheckCondition(i, Next(i), then);
    // The server's IF reads up to the first THEN outside parentheses (a
    // CASE inside has one).
    std::string condition;
    std::string test = ArmedTest(Next(i), then, "IF (", ") THEN ", condition);
    IfFrame frame;
    frame.start_mark = NewMark();
    ifs_.push_back(frame);
    const size_t at = ifs_.size() - 1;
    o.Put(ifs_[at].start_mark + (test.empty() ? "IF (" + condition + ") THEN " : test));
    o.Put(IfArmStart(at));
    next_list_if_arm_ = static_cast<int>(at);
    i = Statements(AfterWord(then), o);
    while (W(i, "ELSIF")) {
        o.To(LineOf(i));
        then = ThenOf(Next(i));
        CheckCondition(i, Next(i), then);
        test = ArmedTest(Next(i), then, "IF (", ") THEN ", condition);
        o.Put(IfArmsAfterSplit(at));
        if (!test.empty()) {
            // Its calls run only when the test is reached: ELSE IF.
            o.Put("ELSE " + test);
            ++ifs_[at].nested;
        } else {
            o.Put("ELSIF (" + condition + ") THEN ");
        }
        o.Put(IfArmStart(at));
        next_list_if_arm_ = static_cast<int>(at);
        i = Statements(AfterWord(then), o);
    }
    if (W(i, "ELSE")) {
        o.To(LineOf(i));
        o.Put(IfArmsAfterSplit(at));
        o.Put("ELSE " + IfArmStart(at));
        next_list_if_arm_ = static_cast<int>(at);
        i = Statements(Next(i), o);
    }
    i = ElseEnd(i, o, "IF");
    int nested = ifs_[at].nested;
    IfFrame done = std::move(ifs_[at]);
    ifs_.resize(at);
    if (done.used) {
        marks_[done.start_mark] = QuotedName(done.var) + " := 0; ";
        for (size_t k = 0; k < done.arm_marks.size(); ++k)
            marks_[done.arm_marks[k]] = QuotedName(done.var) + " := " + std::to_string(k + 1) + "; ";
    }
    if (i < static_cast<int>(t_.size()) && t_[i].k != K::Semi) {
        MissingSemicolon(i, PrevSig(t_, i), false);
        return i;
    }
    if (i >= static_cast<int>(t_.size()) || t_[i].k != K::Semi)
        Fail(i, "\n\n   ;");
    o.Put("END IF;");
    for (; nested > 0; --nested)
        o.Put(" END IF;");
    return Next(i);
}

int BodyTranslator::CaseStatement(int i, Out& o)
{
    int j = Next(i);
    int when = j;
    int depth = 0;
    while (when < static_cast<int>(t_.size()) && !(depth == 0 && W(when, "WHEN"))) {
        if (W(when, "CASE"))
            ++depth;
        if (W(when, "END"))
            --depth;
        when = Next(when);
    }
    int guarded = InHandledBody() && !in_run_ ? GuardedCase(i, when, o, false)
                  : !in_run_ && CallerHandles()   ? GuardedCase(i, when, o, true)
                                                  : -1;
    if (guarded >= 0) {
        i = guarded;
    } else {
        o.Put("CASE " + (when > j ? Expr(j, when) : std::string()) + " ");
        i = when;
        while (W(i, "WHEN")) {
            o.To(LineOf(i));
            int then = ThenOf(Next(i));
            o.Put("WHEN (" + Expr(Next(i), then) + ") THEN ");
            i = Statements(AfterWord(then), o);
        }
    }
    i = ElseEnd(i, o, "CASE");
    std::string label;
    int next = EndLabel(i, label);
    o.Put("END CASE" + label + ";");
    return next;
}

// A loop's scope has no declarations of its own: what its statements need
// declared goes to the block around it.
void BodyTranslator::PopLoopScope()
{
    std::string extras = std::move(scopes_.back().extras);
    scopes_.pop_back();
    // Two loops over rows named alike need their record declared once.
    std::string& to = scopes_.back().extras;
    size_t start = 0;
    bool quoted = false;
    for (size_t k = 0; k < extras.size(); ++k) {
        if (extras[k] == '\'')
            quoted = !quoted;
        if (extras[k] != ';' || quoted)
            continue;
        std::string entry = extras.substr(start, k + 1 - start);
        if (to.find(entry) == std::string::npos)
            to += entry;
        start = k + 1;
    }
    to += extras.substr(start);
}

int BodyTranslator::ForStatement(int i, Out& o)
{
    int n = static_cast<int>(t_.size());
    std::string head;
    std::string after_loop;
    bool forall = W(i, "FORALL");
    // Where LOOP is missing before the loop's first statement, that
    // statement's first token (AfterWord gives where the statements start).
    auto find_loop = [&](int from) {
        int k = from;
        while (k < n && !W(k, "LOOP")) {
            if (t_[k].k == K::Semi)
                Fail(k, "\n\n   loop");
            if (OperandsMeet(from, k))
                return SubstituteWord(k, "LOOP", MissingWordList(from, k, "LOOP", W(i, "WHILE")));
            k = t_[k].k == K::LParen ? NextSig(t_, Match(t_, k)) : Next(k);
        }
        return k;
    };
    int body = -1;
    if (W(i, "LOOP")) {
        head = "LOOP ";
        body = Next(i);
    } else if (W(i, "WHILE")) {
        int loop = find_loop(Next(i));
        CheckCondition(i, Next(i), loop);
        // Its calls run before every test.
        std::string condition;
        std::string test = ArmedTest(Next(i), loop, "EXIT WHEN NOT coalesce((", "), false); ", condition);
        head = test.empty() ? "WHILE (" + condition + ") LOOP " : "LOOP " + test;
        body = AfterWord(loop);
    } else {
        int var = Next(i);
        int in = Expect(Next(var), "IN", "\n\n   in");
        bool reverse = W(in, "REVERSE");
        int from = reverse ? Next(in) : in;
        int loop = forall ? -1 : find_loop(from);
        int range_end = loop;
        if (forall) {
            // FORALL i IN a..b statement: the bounds end where the statement starts.
            int k = from;
            while (k < n && !(W(k, "INSERT") || W(k, "UPDATE") || W(k, "DELETE") || W(k, "MERGE") || W(k, "EXECUTE")))
                k = t_[k].k == K::LParen ? NextSig(t_, Match(t_, k)) : Next(k);
            range_end = k;
            for (int q = from; q < k; q = Next(q))
                if (W(q, "SAVE")) {
                    range_end = q;
                    break;
                }
            body = k;
        } else {
            body = AfterWord(loop);
        }
        // a..b at depth 0
        int dots = -1;
        for (int k = from; k < range_end; ++k) {
            if (t_[k].k == K::LParen) {
                k = Match(t_, k);
                continue;
            }
            // "1..3" reads as 1, ".", ".3": the second dot opened a number.
            if (t_[k].k == K::Dot && k + 1 < range_end &&
                (t_[k + 1].k == K::Dot || (t_[k + 1].k == K::Number && t_[k + 1].text[0] == '.'))) {
                dots = k;
                break;
            }
        }
        std::string v = QuotedName(NameOf(t_[var]));
        std::string locked = forall ? "" : LockingLoop(from, range_end);
        std::string source = forall ? ForallSource(var, from, range_end) : "";
        if (!source.empty()) {
            head = source;
            scopes_.push_back(Scope{});
            scopes_.back().vars[NameOf(t_[var])] = "integer";
        } else if (dots >= 0) {
            std::string lo = Expr(from, dots);
            std::string hi = t_[dots + 1].k == K::Dot ? Expr(dots + 2, range_end)
                                                      : t_[dots + 1].text.substr(1) + Expr(dots + 2, range_end);
            std::string bounds = GuardedBounds(lo, hi);
            if (!bounds.empty())
                bounds += TakeLoopLabel(o);
            head = bounds + "FOR " + v + " IN " + (reverse ? "REVERSE " + hi + ".." + lo : lo + ".." + hi) + " LOOP ";
            scopes_.push_back(Scope{});
            scopes_.back().vars[NameOf(t_[var])] = "integer";
        } else if (t_[from].k == K::LParen) {
            // FOR r IN (query) LOOP
            int close = Match(t_, from);
            std::string query = Sql(Next(from), close);
            head = "FOR " + v + " IN " + query + " LOOP ";
            if (scopes_.back().extras.find(" " + v + " record;") == std::string::npos)
                scopes_.back().extras += " " + v + " record;";
            // Errors of its opening and fetching belong to the handlers.
            if (InHandledBody() && !in_run_ && locked.empty() && !forall)
                head = GuardedQueryLoop(v, query, o, after_loop);
            scopes_.push_back(Scope{});
            scopes_.back().vars[NameOf(t_[var])] = "";
            scopes_.back().row_queries[NameOf(t_[var])] = Next(from);
        } else {
            // FOR r IN cursor[(args)] LOOP
            head = CursorLoopHead(v, from, range_end, !locked.empty(), o, after_loop);
            int query = t_[from].k == K::Ident || t_[from].k == K::QIdent ? RowQueryOf(NameOf(t_[from])) : -1;
            scopes_.push_back(Scope{});
            scopes_.back().vars[NameOf(t_[var])] = "";
            if (query >= 0 && (Next(from) >= range_end || t_[Next(from)].k == K::LParen))
                scopes_.back().row_queries[NameOf(t_[var])] = query;
        }
        if (forall) {
            // SAVE EXCEPTIONS: each iteration fails alone; the handlers of
            // the block see ORA-24381 once the loop is done.
            bool save = range_end < body && W(range_end, "SAVE");
            o.Put(ForallStep(ForallPart::kStart, v, save) + head + ForallStep(ForallPart::kBeforeStatement, v, save));
            GuardState guards;
            if (save)
                guards = LeaveGuards();
            i = Statement(body, o);
            if (save)
                RestoreGuards(std::move(guards));
            o.Put(ForallStep(ForallPart::kAfterStatement, v, save) + (source.empty() ? " END LOOP;" : " END LOOP; END;"));
            o.Put(ForallStep(ForallPart::kEnd, v, save));
            PopLoopScope();
            return i;
        }
        if (!locked.empty()) {
            // The failed fetch is an error of the loop's block: its handlers
            // take it.
            std::string refused = kFetchOutOfSequence;
            if (InHandledBody() && !in_run_)
                refused = "BEGIN " + refused + GuardCatch();
            head = locked + " := false; " + head + "IF " + locked + " THEN " + refused + " END IF; ";
            locking_loops_.push_back(locked);
        }
        o.Put(head);
        next_list_is_loop_ = true;
        i = Statements(body, o);
        if (!locked.empty())
            locking_loops_.pop_back();
        PopLoopScope();
        goto end_loop;
    }
    o.Put(head);
    next_list_is_loop_ = true;
    i = Statements(body, o);
end_loop:
    o.To(LineOf(i));
    i = Expect(i, "END", kStatementStart);
    i = Expect(i, "LOOP", "\n\n   loop");
    std::string label;
    int next = EndLabel(i, label);
    o.Put("END LOOP" + label + ";" + after_loop);
    return next;
}

// SELECT ... INTO ... FROM, DML with RETURNING ... INTO.
int BodyTranslator::SqlStatement(int i, Out& o)
{
    int n = static_cast<int>(t_.size());
    int semi = SkipTo(i, K::Semi);
    if (semi >= n)
        Fail(n, "\n\n   ;");
    // In SQL an END only closes a CASE: one that closes nothing is the
    // block's, and the statement's ";" is missing before it.
    for (int k = Next(i), case_depth = 0; k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (W(k, "CASE"))
            ++case_depth;
        else if (W(k, "END") && case_depth-- == 0) {
            MissingSemicolon(k, PrevSig(t_, k), false);
            return k;
        }
    }
    CheckSqlEnd(i, semi);
    // INTO at depth 0 (for SELECT before FROM; for DML after RETURNING).
    int into = -1, into_end = -1, returning = -1;
    bool bulk = false;
    for (int k = i; k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (W(k, "RETURNING") || W(k, "RETURN"))
            returning = k;
        if (W(k, "INTO") && (W(i, "SELECT") || W(i, "WITH") || returning >= 0)) {
            into = k;
            int p = PrevSig(t_, k);
            if (W(p, "COLLECT") && W(PrevSig(t_, p), "BULK"))
                bulk = true;
            int e = Next(k);
            while (e < semi && !W(e, "FROM")) {
                if (t_[e].k == K::LParen)
                    e = Match(t_, e);
                e = Next(e);
            }
            into_end = e;
            break;
        }
        if (W(i, "INSERT") && W(k, "INTO") && k == Next(i))
            continue;
    }
    if (W(i, "INSERT") && into == Next(i))
        into = -1;
    std::vector<std::string> targets;
    std::string keys_after;  // BULK COLLECT into index-by tables numbers their rows
    std::string loads;       // package records read before the statement fills a field
    if (into >= 0)
        for (auto [b, e] : SplitCommas(t_, Next(into), into_end))
            CheckIgnoredTarget(i, b, e, true);
    if (into >= 0)
        for (auto [b, e] : SplitCommas(t_, Next(into), into_end)) {
            std::vector<int> ts = SigIndexes(t_, b, e);
            bool package = ts.size() == 1 && t_[ts[0]].k == K::Ident && IsPackageVar(NameOf(t_[ts[0]]));
            // A package's collection is filled in a copy that is stored back.
            std::string store;
            PackageRecordRef record;
            if (std::string element; !bulk && ElementInto(b, e, element, keys_after))
                targets.push_back(element);
            else if (!bulk && PackageRecordPath(b, e, record)) {
                // Into the package record's copy, stored back afterwards.
                targets.push_back(record.field);
                loads += record.load + " ";
                keys_after += " PERFORM " + record.setter + "(" + record.copy + ");";
            } else
                targets.push_back(bulk && !package ? Target(b, e) : StateTarget(b, e, bulk ? store : keys_after));
            if (ts.size() == 1 && !HolesOf(NameOf(t_[ts[0]])).empty())
                keys_after += " " + SetHoles(NameOf(t_[ts[0]]), "NULL");
            if (bulk && ts.size() == 1 && !AssocKeyOf(NameOf(t_[ts[0]])).empty()) {
                std::string v = package ? targets.back() : QuotedName(NameOf(t_[ts[0]]));
                targets.back() = v + ".v";
                keys_after += " " + v + ".k := \"SYS\".plsql$aa_keys(cardinality((" + v + ").v));";
            }
            keys_after += store;
        }
    std::string text;
    bool counted = false;  // SQL%ROWCOUNT set by the statement itself
    if (into < 0 && W(i, "INSERT") && RecordValues(i, semi, text)) {
        // INSERT INTO t VALUES record: done.
    } else if (into < 0 && W(i, "UPDATE") && RecordRow(i, semi, text)) {
        // UPDATE t SET ROW = record: done.
    } else if (into < 0) {
        text = Sql(i, semi);
    } else {
        // The statement without its INTO part.
        int cut_b = bulk ? PrevSig(t_, PrevSig(t_, into)) : into;
        Toks saved;
        std::string part1 = cut_b > i ? Sql(i, cut_b) : "";
        std::string part2 = into_end < semi ? Sql(into_end, semi) : "";
        (void)saved;
        std::string stmt;
        // A CLOB to be written through: the row's ROWID comes along.
        std::string lob_var;
        bool lob_row = !bulk && LobRowInto(i, into, into_end, semi, lob_var);
        {
            // Translate as one statement so the SQL rewrites see all of it.
            Toks x = Prepare(i, cut_b, true);
            Toks y = Prepare(into_end, semi, true);
            ExpandIntoStars(i, cut_b, into_end, semi, x);
            std::string raw;
            for (const Tok& k : x)
                raw += k.text;
            if (lob_row)
                raw += ", ROWID";
            std::string between;
            for (int k = cut_b; k < into_end; ++k)
                for (char c : t_[k].text)
                    if (c == '\n')
                        between += '\n';
            raw += between.empty() ? " " : between;
            for (const Tok& k : y)
                raw += k.text;
            Translation tr = Translate(raw, session_);
            int allowed = 0;
            for (int k = i; k < semi; ++k)
                allowed += static_cast<int>(std::count(t_[k].text.begin(), t_[k].text.end(), '\n'));
            stmt = FitLines(tr.text, allowed);
        }
        if (returning >= 0 && W(returning, "RETURN")) {
            // Oracle's short form RETURN ... INTO.
            size_t at = stmt.rfind(" RETURN ");
            if (at != std::string::npos)
                stmt.replace(at, 8, " RETURNING ");
        }
        std::string joined;
        for (size_t k = 0; k < targets.size(); ++k)
            joined += (k ? ", " : "") + targets[k];
        if (lob_row)
            joined += ", \"" + lob_rows_[lob_var].rowid_var + "\"";
        if (bulk) {
            // Collections filled from every row.
            std::string cols;
            std::string aggs = BulkAggregates(Next(into), into_end, targets.size(), cols);
            bool composite = cols.empty();
            // DML ... RETURNING stands in WITH, never in FROM; SQL%ROWCOUNT
            // counts the rows, not the one row of the aggregates.
            bool dml = !W(i, "SELECT") && !W(i, "WITH");
            std::string rows = dml ? "WITH q AS (" + stmt + ") " : "";
            std::string from = dml ? " FROM q" : " FROM (" + stmt + ") q";
            if (composite)
                text = rows + "SELECT " + aggs + ", count(*)" + from;
            else if (dml)
                text = "WITH q(" + cols + ") AS (" + stmt + ") SELECT " + aggs + ", count(*) FROM q";
            else
                text = "SELECT " + aggs + ", count(*)" + from + "(" + cols + ")";
            text += " INTO " + joined + ", \"SQL$ROWCOUNT\";";
            counted = true;
        } else if (W(i, "SELECT") && ObjectInto(i, into, Next(into), into_end)) {
            text = "SELECT (\"Q$\".\"C$\").* FROM (" + stmt + ") \"Q$\"(\"C$\") INTO STRICT " + joined;
        } else {
            text = stmt + (W(i, "SELECT") || W(i, "WITH") ? " INTO STRICT " : " INTO ") + joined;
        }
        if (!text.empty() && text.back() == ';')
            text.pop_back();
    }
    // A function that a query called may not change data (ORA-14551), nor
    // may a stored procedure it calls.
    bool may_run_in_query = in_function_ || (!ctx_.anonymous && !ctx_.trigger);
    std::string dml_check = may_run_in_query && !autonomous_ &&
                                    (W(i, "INSERT") || W(i, "UPDATE") || W(i, "DELETE") || W(i, "MERGE"))
                                ? "PERFORM \"SYS\".plsql$dml_in_query_check(); "
                                : "";
    o.Put(dml_check + MutatingCheck(i, semi) + FunctionMutatingCheck(i, semi) + loads + text + ";" +
          (counted ? "" : SqlRowcount()) + keys_after);
    return Next(semi);
}

// INSERT INTO t VALUES r, with r a record of t's row type: the record's
// fields are the row's columns in order.
bool BodyTranslator::RecordValues(int i, int semi, std::string& text)
{
    int r = PrevSig(t_, semi);
    int values = PrevSig(t_, r);
    // VALUES recs(i): an element of a collection of records (FORALL's usual form).
    std::string record;
    if (t_[r].k == K::RParen) {
        int head = -1;
        for (int k = i; k < r && head < 0; k = Next(k))
            if (W(k, "VALUES") && (t_[Next(k)].k == K::Ident || t_[Next(k)].k == K::QIdent) &&
                t_[Next(Next(k))].k == K::LParen && Match(t_, Next(Next(k))) == r)
                head = Next(k);
        if (head < 0 || !FindVar(NameOf(t_[head])) || ElementOf(NameOf(t_[head])).empty())
            return false;
        values = PrevSig(t_, head);
        record = Expr(head, semi, true);
    } else {
        if (values <= i || !W(values, "VALUES") || (t_[r].k != K::Ident && t_[r].k != K::QIdent) ||
            !FindVar(NameOf(t_[r])))
            return false;
        record = QuotedName(NameOf(t_[r]));
    }
    Toks x = Prepare(i, values, true);
    std::string raw;
    for (const Tok& k : x)
        raw += k.text;
    const std::string stand_in = "(NULL)";
    std::string translated = Translate(raw + " VALUES " + stand_in, session_).text;
    size_t at = translated.rfind(stand_in);
    if (at == std::string::npos)
        return false;
    // Its fields by the table's column names (a %ROWTYPE record also holds
    // the row identity, which a new row does not take over).
    std::string table;
    for (int k : SigIndexes(t_, Next(Next(i)), values))
        table += t_[k].k == K::Dot ? "." : QuotedName(NameOf(t_[k]));
    std::vector<std::string> columns = session_.table_columns ? session_.table_columns(table) : std::vector<std::string>{};
    if (columns.empty())
        return false;
    std::string fields;
    for (const std::string& c : columns)
        fields += (fields.empty() ? "(" : ", ") + std::string("(") + record + ")." + QuotedName(c);
    translated.replace(at, stand_in.size(), fields + ")");
    int allowed = 0;
    for (int k = i; k < semi; ++k)
        allowed += static_cast<int>(std::count(t_[k].text.begin(), t_[k].text.end(), '\n'));
    text = FitLines(translated, allowed);
    return true;
}

// UPDATE t SET ROW = r [WHERE ...], with r a record of t's row type: every
// column takes the record's field of its name.
bool BodyTranslator::RecordRow(int i, int semi, std::string& text)
{
    int set = -1;
    for (int k = Next(i); k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen)
            k = Match(t_, k);
        else if (W(k, "SET")) {
            set = k;
            break;
        }
    }
    int row = set >= 0 ? Next(set) : semi, eq = Next(row), r = Next(eq);
    if (set < 0 || !W(row, "ROW") || eq >= semi || t_[eq].k != K::Op || t_[eq].text != "=" || r >= semi ||
        (t_[r].k != K::Ident && t_[r].k != K::QIdent) || !FindVar(NameOf(t_[r])))
        return false;
    std::vector<int> ts = SigIndexes(t_, Next(i), set);
    std::string table = ts.empty() ? "" : QuotedName(NameOf(t_[ts[0]]));
    if (ts.size() >= 3 && t_[ts[1]].k == K::Dot)
        table += "." + QuotedName(NameOf(t_[ts[2]]));
    std::vector<std::string> columns = session_.table_columns ? session_.table_columns(table) : std::vector<std::string>{};
    if (columns.empty())
        return false;
    const std::string stand_in = "\"ROW$\" = NULL";
    std::string raw;
    for (const Tok& k : Prepare(i, row, true))
        raw += k.text;
    raw += " " + stand_in + " ";
    for (const Tok& k : Prepare(Next(r), semi, true))
        raw += k.text;
    std::string translated = Translate(raw, session_).text;
    size_t at = translated.find(stand_in);
    if (at == std::string::npos)
        return false;
    std::string sets;
    for (const std::string& c : columns)
        sets += (sets.empty() ? "" : ", ") + QuotedName(c) + " = (" + QuotedName(NameOf(t_[r])) + ")." + QuotedName(c);
    translated.replace(at, stand_in.size(), sets);
    int allowed = 0;
    for (int k = i; k < semi; ++k)
        allowed += static_cast<int>(std::count(t_[k].text.begin(), t_[k].text.end(), '\n'));
    text = FitLines(translated, allowed);
    return true;
}

std::string OneLineLiteral(const std::string& text);

int BodyTranslator::ExecuteImmediate(int i, Out& o)
{
    int n = static_cast<int>(t_.size());
    int semi = SkipTo(i, K::Semi);
    if (semi >= n)
        Fail(n, "\n\n   ;");
    int b = Next(Next(i));
    int into = -1, using_ = -1, ret = -1;
    for (int k = b; k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if ((W(k, "RETURNING") || W(k, "RETURN")) && ret < 0) {
            ret = k;
            // RETURNING INTO: that INTO is not the statement's own.
            if (W(Next(k), "INTO"))
                k = Next(k);
            continue;
        }
        if (W(k, "INTO") && into < 0)
            into = k;
        if (W(k, "USING") && using_ < 0)
            using_ = k;
    }
    // SELECT's BULK COLLECT INTO.
    int bulk = into >= 0 && W(PrevSig(t_, into), "COLLECT") && W(PrevSig(t_, PrevSig(t_, into)), "BULK")
                   ? PrevSig(t_, PrevSig(t_, into))
                   : -1;
    int stmt_end = semi;
    for (int k : {into, using_, ret, bulk})
        if (k >= 0)
            stmt_end = std::min(stmt_end, k);
    std::vector<int> ss = SigIndexes(t_, b, stmt_end);
    bool literal = ss.size() == 1 && t_[ss[0]].k == K::String;
    std::string literal_text;
    if (literal) {
        const std::string& lit = t_[ss[0]].text;
        for (size_t k = 1; k + 1 < lit.size(); ++k) {
            literal_text += lit[k];
            if (lit[k] == '\'' && lit[k + 1] == '\'')
                ++k;
        }
    }
    // A PL/SQL block cannot have INTO or RETURNING: with neither, a statement
    // that may be a block is told apart when it runs.
    if (into < 0 && ret < 0) {
        DdlCommits(b, stmt_end, literal, literal_text);
        bool block = false;
        if (literal)
            block = IsDynamicBlock(literal_text);
        // Text that starts with a literal block's beginning ('BEGIN ' ||
        // name || '; END;') is a block whatever follows: its unit may commit.
        bool begun = !literal && BlockPrefix(ss);
        if (!literal || block) {
            bool calls = false;
            for (int k : ss)
                calls = calls || t_[k].k == K::LParen;
            o.Put(DynamicBlock(literal ? OneLineLiteral(literal_text) : Expr(b, stmt_end), !literal && !begun,
                               using_, semi, !calls));
            return Next(semi);
        }
    }
    std::string dyn;
    if (literal) {
        // A literal statement is translated here, once.
        const std::string& stmt = literal_text;
        Translation tr = Translate(stmt, session_);
        if (!tr.setup.empty() || tr.local_only)
            dyn = "\"SYS\".\"PLSQL$SQL\"(" + Quote(stmt) + ")";
        else
            dyn = Quote(tr.text);
    } else {
        dyn = "\"SYS\".\"PLSQL$SQL\"(" + Expr(b, stmt_end) + ")";
    }
    std::string text = "EXECUTE " + dyn;
    auto list = [&](int from) {
        int e = semi;
        for (int k : {into, using_, ret})
            if (k > from)
                e = std::min(e, k);
        return e;
    };
    std::string keys_after;
    if (bulk >= 0) {
        // Every row, gathered into the collections by a query around it.
        std::string targets = BulkTargets(Next(into), list(into), keys_after), cols;
        std::string aggs = BulkAggregates(Next(into), list(into), SplitCommas(t_, Next(into), list(into)).size(), cols);
        text = "EXECUTE " + Quote("SELECT " + aggs + ", count(*) FROM (") + " || " + dyn + " || " +
               Quote(") q" + (cols.empty() ? "" : "(" + cols + ")")) + " INTO " + targets + ", \"SQL$ROWCOUNT\"";
    } else if (into >= 0) {
        std::string targets;
        for (auto [tb, te] : SplitCommas(t_, Next(into), list(into))) {
            // A collection's element: through a variable of its type.
            std::string element;
            if (!ElementInto(tb, te, element, keys_after))
                element = Target(tb, te);
            targets += (targets.empty() ? "" : ", ") + element;
        }
        text += " INTO STRICT " + targets;
    }
    if (ret >= 0) {
        int ri = Next(ret);
        if (W(ri, "INTO"))
            ri = Next(ri);
        std::string targets;
        for (auto [tb, te] : SplitCommas(t_, ri, list(ret))) {
            std::string element;
            if (!ElementInto(tb, te, element, keys_after))
                element = Target(tb, te);
            targets += (targets.empty() ? "" : ", ") + element;
        }
        text += " INTO " + targets;
    }
    if (using_ >= 0) {
        std::string args;
        for (auto [ab, ae] : SplitCommas(t_, Next(using_), list(using_))) {
            int a = NextSig(t_, ab - 1);
            while (W(a, "IN") || W(a, "OUT"))
                a = Next(a);
            args += (args.empty() ? "" : ", ") + Expr(a, ae);
        }
        text += " USING " + args;
    }
    o.Put(text + ";" + (bulk >= 0 ? keys_after : SqlRowcount() + keys_after));
    return Next(semi);
}

// A string literal on one line, so what follows it keeps the user's line.
std::string OneLineLiteral(const std::string& text)
{
    std::string out = "E'";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\')
            out += "\\\\";
        else if (c == '\'')
            out += "''";
        else
            out += c;
    }
    return out + "'";
}

bool IsDynamicBlock(const std::string& sql)
{
    Toks t = Tokenize(sql);
    std::vector<int> s = SigIndexes(t);
    return !s.empty() && BlockAfterLabels(t, s[0]) >= 0;
}

// EXECUTE IMMEDIATE of a PL/SQL block: it runs as its temporary procedure,
// made when it runs, whose parameters are the block's distinct placeholders
// in order of first appearance, bound by position to USING. The procedure
// hands every placeholder back; OUT and IN OUT arguments take theirs. Each
// argument is evaluated once, and its type is the parameter's. When the
// statement is only known at run time (`maybe_sql`), one that is not a block
// runs as dynamic SQL does.
std::string BodyTranslator::DynamicBlock(const std::string& statement, bool maybe_sql, int using_, int semi,
                                        bool repeatable)
{
    std::vector<std::pair<int, int>> args;
    if (using_ >= 0)
        args = SplitCommas(t_, Next(using_), semi);
    std::string values, types, targets, sql_args;
    bool skipped = false;
    for (size_t k = 0; k < args.size(); ++k) {
        auto [ab, ae] = args[k];
        int a = NextSig(t_, ab - 1);
        bool out = false;
        for (; W(a, "IN") || W(a, "OUT"); a = Next(a))
            out = out || W(a, "OUT");
        std::string field = "\"EI$ARGS\".\"A" + std::to_string(k + 1) + "\"";
        std::string sep = k ? ", " : "";
        values += sep + Expr(a, ae) + " AS \"A" + std::to_string(k + 1) + "\"";
        types += sep + "\"SYS\".\"PLSQL$BIND_TYPE\"(pg_catalog.pg_typeof(" + field + "))";
        sql_args += sep + Expr(a, ae);
        if (out) {
            targets += sep + Target(a, ae);
        } else {
            targets += sep + "\"EI$SKIP\"";
            skipped = true;
        }
    }
    // Called as a static CALL is (not by EXECUTE), the block may commit
    // where its caller may; the values travel as texts. A block written in
    // the unit counts as one that may commit (plsql$call_block), so the
    // unit is called where it may.
    std::string run;
    if (!args.empty()) {
        std::string texts;
        for (size_t k = 0; k < args.size(); ++k)
            texts += (k ? ", " : "") + std::string("\"EI$ARGS\".\"A") + std::to_string(k + 1) + "\"::text";
        run += "SELECT " + values + " INTO \"EI$ARGS\"; \"EI$T\" := ARRAY[" + types + "]::text[]; \"EI$V\" := ARRAY[" +
               texts + "]::text[]; ";
    }
    run += std::string("CALL \"SYS\".") + (maybe_sql ? "plsql$call" : "plsql$call_block") +
           "(\"SYS\".\"PLSQL$BLOCK\"(\"EI$STMT\", \"EI$T\"), \"EI$V\", \"EI$T\");";
    if (!targets.empty()) {
        std::string fields;
        for (size_t k = 0; k < args.size(); ++k)
            fields += (k ? ", " : "") + std::string("\"EI$V\"[") + std::to_string(k + 1) + "]";
        run += " SELECT " + fields + " INTO " + targets + ";";
    }
    std::string decl = "DECLARE \"EI$STMT\" text := " + statement + "; \"EI$T\" text[]; \"EI$V\" text[];";
    if (!args.empty())
        decl += " \"EI$ARGS\" record;";
    if (skipped)
        decl += " \"EI$SKIP\" text;";
    std::string text = decl + " BEGIN ";
    // A block written here without USING values runs outside its guard when
    // it may commit, as a unit's call does; what it may do is known once it
    // is made (with values, its parameters' types are only known then). Its
    // text is worked out twice then: not when that calls anything.
    if (!maybe_sql && args.empty() && repeatable) {
        unit_call_ = "\"SYS\".\"PLSQL$DYNAMIC_BLOCK\"";
        commit_test_ = "\"SYS\".plsql$block_may_commit(" + statement + ")";
    }
    if (maybe_sql) {
        text += "IF \"SYS\".\"PLSQL$IS_BLOCK\"(\"EI$STMT\") THEN " + run + " ELSE EXECUTE \"SYS\".\"PLSQL$SQL\"(\"EI$STMT\")" +
                (sql_args.empty() ? "" : " USING " + sql_args) + ";" + SqlRowcount() + " END IF;";
    } else {
        text += run;
    }
    return text + " END;";
}

int BodyTranslator::OpenFetchClose(int i, Out& o)
{
    int n = static_cast<int>(t_.size());
    int semi = SkipTo(i, K::Semi);
    if (semi >= n)
        Fail(n, "\n\n   ;");
    int c = Next(i);
    std::string cname = t_[c].k == K::Bind ? Upper(t_[c].text) : NameOf(t_[c]);
    std::string cur = Target(c, Next(c));
    std::string found = QuotedName(cname + "$FOUND"), count = QuotedName(cname + "$COUNT"),
                isopen = QuotedName(cname + "$ISOPEN");
    bool tracked = false;
    for (auto it = scopes_.rbegin(); it != scopes_.rend() && t_[c].k != K::Bind; ++it)
        tracked = tracked || it->tracked.count(cname) > 0;
    if (PackageCursorRef pc; t_[c].k != K::Bind && PackageCursorAt(c, semi, pc) && !W(Next(pc.last), "FOR")) {
        if (!W(i, "FETCH") || !W(Next(pc.last), "BULK")) {
            PackageCursorStatement(i, semi, pc, o);
            return Next(semi);
        }
        // BULK COLLECT: fetched as a local cursor is, from the package's portal.
        o.Put(UsePackageCursor(pc));
        cur = pc.var;
        c = pc.last;
    }
    if (W(i, "OPEN")) {
        int j = Next(c);
        std::string text;
        if (W(j, "FOR")) {
            int q = Next(j);
            int using_ = -1;
            for (int k = q; k < semi; k = Next(k)) {
                if (t_[k].k == K::LParen) {
                    k = Match(t_, k);
                    continue;
                }
                if (W(k, "USING")) {
                    using_ = k;
                    break;
                }
            }
            int qe = using_ >= 0 ? using_ : semi;
            if (W(q, "SELECT") || W(q, "WITH") || t_[q].k == K::LParen) {
                text = "OPEN " + cur + " FOR " + Sql(q, qe, true);
            } else {
                text = "OPEN " + cur + " FOR EXECUTE \"SYS\".\"PLSQL$SQL\"(" + Expr(q, qe) + ")";
                if (using_ >= 0) {
                    std::string args;
                    for (auto [ab, ae] : SplitCommas(t_, Next(using_), semi)) {
                        int a = NextSig(t_, ab - 1);
                        while (W(a, "IN"))
                            a = Next(a);
                        args += (args.empty() ? "" : ", ") + Expr(a, ae);
                    }
                    text += " USING " + args;
                }
            }
        } else {
            text = "OPEN " + cur + CursorArgs(cname, j, semi);
            // Named afresh for each opening: see CursorLoopHead.
            if (t_[c].k != K::Bind && DeclaredCursor(cname))
                text = "IF NOT " + isopen + " THEN " + cur + " := NULL; END IF; " + text;
        }
        if (tracked)
            text += "; " + isopen + " := true; " + count + " := 0; " + found + " := NULL";
        o.Put(text + ";");
        return Next(semi);
    }
    bool locking = false;
    for (auto it = scopes_.rbegin(); it != scopes_.rend() && t_[c].k != K::Bind; ++it)
        locking = locking || it->locking.count(cname) > 0;
    std::string gone = locking ? isopen + " AND NOT EXISTS (SELECT FROM pg_catalog.pg_cursors WHERE name = " + cur + "::text)" : "";
    if (t_[c].k != K::Bind && DeclaredCursor(cname))
        o.Put("IF NOT " + isopen + " THEN " + kInvalidCursor + " END IF; ");
    if (W(i, "CLOSE")) {
        if (locking)
            o.Put("IF NOT (" + gone + ") THEN CLOSE " + cur + "; END IF; " + isopen + " := false;");
        else
            o.Put("CLOSE " + cur + ";" + (tracked ? " " + isopen + " := false;" : ""));
        return Next(semi);
    }
    if (locking)
        o.Put("IF " + gone + " THEN " + kFetchOutOfSequence + " END IF; ");
    // FETCH c [BULK COLLECT] INTO targets [LIMIT n]
    int j = Next(c);
    bool bulk = false;
    if (W(j, "BULK")) {
        bulk = true;
        j = Next(Next(j));
    }
    j = Expect(j, "INTO", "\n\n   into bulk");
    int limit = -1;
    for (int k = j; k < semi; k = Next(k))
        if (W(k, "LIMIT"))
            limit = k;
    int te = limit >= 0 ? limit : semi;
    std::vector<std::string> targets;
    std::string keys_after;
    for (auto [tb, tend] : SplitCommas(t_, j, te))
        CheckIgnoredTarget(i, tb, tend, false);
    for (auto [tb, tend] : SplitCommas(t_, j, te)) {
        if (std::string element; !bulk && ElementInto(tb, tend, element, keys_after))
            targets.push_back(element);
        else
            targets.push_back(bulk ? Target(tb, tend) : StateTarget(tb, tend, keys_after));
        std::vector<int> ts = SigIndexes(t_, tb, tend);
        if (ts.size() == 1 && !HolesOf(NameOf(t_[ts[0]])).empty())
            keys_after += " " + SetHoles(NameOf(t_[ts[0]]), "NULL");
        if (bulk && ts.size() == 1 && !AssocKeyOf(NameOf(t_[ts[0]])).empty() && !IsPackageVar(NameOf(t_[ts[0]]))) {
            std::string v = QuotedName(NameOf(t_[ts[0]]));
            targets.back() = v + ".v";
            keys_after += " " + v + ".k := \"SYS\".plsql$aa_keys(cardinality((" + v + ").v));";
        }
    }
    std::string joined;
    for (size_t k = 0; k < targets.size(); ++k)
        joined += (k ? ", " : "") + targets[k];
    std::string text;
    if (bulk) {
        // Rows one by one into the collections (emptied first), up to the limit.
        std::string lim = limit >= 0 ? Expr(Next(limit), semi) : "NULL";
        auto parts = SplitCommas(t_, j, te);
        std::string temps, appends, clear;
        for (size_t k = 0; k < parts.size(); ++k) {
            std::vector<int> ts = SigIndexes(t_, parts[k].first, parts[k].second);
            std::string elem = ts.empty() ? "" : ElementOf(NameOf(t_[ts[0]]));
            if (elem.empty())
                Fail(ts.empty() ? parts[k].first : ts[0], "\n\n   <a collection>");
            std::string tmp = QuotedName("FETCH$" + cname + "$" + std::to_string(k + 1));
            scopes_.back().extras += " " + tmp + " " + elem + ";";
            temps += (k ? ", " : "") + tmp;
            appends += " " + targets[k] + " := array_append(" + targets[k] + ", " + tmp + ");";
            clear += targets[k] + " := '{}'; ";
        }
        std::string fetched = QuotedName("FETCH$" + cname + "$N");
        scopes_.back().extras += " " + fetched + " integer;";
        text = clear + fetched + " := 0; LOOP EXIT WHEN " + lim + " IS NOT NULL AND " + fetched + " >= " + lim +
               "; FETCH " + cur + " INTO " + temps + "; EXIT WHEN NOT FOUND;" + appends + " " + fetched + " := " +
               fetched + " + 1; END LOOP;";
        // %NOTFOUND: fewer rows than the limit came (all of them without one).
        if (tracked)
            text += " " + found + " := " + lim + " IS NOT NULL AND " + fetched + " >= " + lim + "; " + count +
                    " := " + count + " + " + fetched + ";";
        text += keys_after;
    } else {
        text = "FETCH " + cur + " INTO " + joined + ";";
        if (tracked)
            text += " " + found + " := FOUND; IF FOUND THEN " + count + " := " + count + " + 1; END IF;";
        if (!keys_after.empty())
            text += " IF FOUND THEN" + keys_after + " END IF;";
    }
    o.Put(text);
    return Next(semi);
}

int BodyTranslator::RaiseStatement(int i, Out& o)
{
    int semi = SkipTo(i, K::Semi);
    if (semi >= static_cast<int>(t_.size()))
        Fail(static_cast<int>(t_.size()), "\n\n   ;");
    if (W(i, "RAISE_APPLICATION_ERROR")) {
        int open = Next(i);
        int close = Match(t_, open);
        auto args = SplitCommas(t_, open + 1, close);
        if (args.size() < 2)
            Fail(close, "\n\n   ,");
        std::string num = Expr(args[0].first, args[0].second);
        // A NUMBER or DATE message is converted to text as PL/SQL converts it.
        std::string msg = "\"SYS\".\"PLSQL$TEXT\"(" + Expr(args[1].first, args[1].second) + ")";
        // keep_errors: in a handler, the handled error's stack stays below
        // the new error (its detail carries it to the client and to
        // FORMAT_ERROR_STACK).
        std::string kept;
        if (args.size() > 2 && !handling_ids_.empty() && handling_ids_.back())
            kept = ", DETAIL = \"SYS\".plsql$kept_errors(" + Expr(args[2].first, args[2].second) +
                   ", \"SQLERRM$\", \"E$" + std::to_string(handling_ids_.back()) + "\"[3])";
        else if (args.size() > 2)
            // Outside a handler of its own: what the handler calling it keeps.
            kept = ", DETAIL = \"SYS\".plsql$kept_by_caller(" + Expr(args[2].first, args[2].second) + ")";
        o.Put("RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = \"SYS\".\"PLSQL$APPLICATION_ERROR\"(" + num + ", " +
              msg + ")" + kept + ";");
        return Next(semi);
    }
    int j = Next(i);
    if (j == semi) {
        o.Put(!handling_ids_.empty() && handling_ids_.back() ? Reraise() : "RAISE;");
        return Next(semi);
    }
    int last;
    if (ResolveException(j, last).undeclared)
        Semantic(i, j, 201, "identifier '" + NameOf(t_[j]) + "' must be declared");
    o.Put(RaiseFor(j, last));
    return Next(semi);
}

bool HasOutParams(const RoutineInfo& r)
{
    if (!r.function)
        return false;
    for (const Param& p : r.params)
        if (p.mode != "IN")
            return true;
    return false;
}

const std::vector<Param>* BodyTranslator::OutParamsOf(const std::vector<std::string>& parts) const
{
    if (parts.size() == 1) {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            if (it->vars.count(parts[0]))
                return nullptr;
            auto f = it->out_functions.find(parts[0]);
            if (f != it->out_functions.end())
                return &f->second;
            if (it->routines.count(parts[0]))
                return nullptr;
        }
    }
    if (!ctx_.package.empty() && (parts.size() == 1 || (parts.size() == 2 && parts[0] == ctx_.package)))
        for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
            if (ps && ps->out_functions.count(parts.back()))
                return &ps->out_functions.at(parts.back());
    // A stored function: owner.f, or a member of a package.
    std::vector<std::pair<std::string, std::string>> units;
    const std::string user = Upper(session_.user);
    if (parts.size() == 1)
        units = {{user, parts[0]}};
    else if (parts.size() == 2)
        units = {{user, parts[0]}, {parts[0], parts[1]}};
    else if (parts.size() == 3)
        units = {{parts[0], parts[1]}};
    for (const auto& [owner, unit] : units) {
        const PackageSpec* spec = SpecOf(owner, unit);
        if (spec && spec->out_functions.count(parts.back()))
            return &spec->out_functions.at(parts.back());
    }
    return nullptr;
}

// What the arguments in the parentheses `open`..`close` that go to OUT and
// IN OUT parameters name, by parameter position ("" for the others).
std::vector<std::string> BodyTranslator::OutTargets(const std::vector<Param>& params, int open, int close)
{
    std::vector<std::string> outs(params.size());
    auto args = SplitCommas(t_, open + 1, close);
    for (size_t a = 0; a < args.size(); ++a) {
        std::vector<int> as = SigIndexes(t_, args[a].first, args[a].second);
        size_t pos = a;
        int from = args[a].first;
        if (as.size() > 2 && t_[as[1]].k == K::Op && t_[as[1]].text == "=>") {
            std::string name = NameOf(t_[as[0]]);
            for (pos = 0; pos < params.size() && params[pos].name != name; ++pos) {
            }
            from = as[2];
        }
        if (pos < params.size() && params[pos].mode != "IN")
            outs[pos] = Target(from, args[a].second);
    }
    return outs;
}

// A call of a function with OUT parameters at token `at` (name, pkg.name
// or owner.pkg.name, then its arguments) that ends before `end`: its
// parameters, with `close` its closing parenthesis; else null.
const std::vector<Param>* BodyTranslator::OutCallAt(int at, int end, int& close) const
{
    std::vector<std::string> parts;
    int k = at;
    while (k < end && (t_[k].k == K::Ident || t_[k].k == K::QIdent) && parts.size() < 3) {
        parts.push_back(NameOf(t_[k]));
        int d = NextSig(t_, k);
        if (d < end && t_[d].k == K::Dot) {
            k = NextSig(t_, d);
            continue;
        }
        k = d;
        break;
    }
    if (parts.empty() || k >= end || t_[k].k != K::LParen)
        return nullptr;
    // A variable's method, a collection's element, a built-in package: no such call.
    if (FindVar(parts[0]) || (parts.size() > 1 && (IsBuiltinPackage(parts[0]) || IsSysFunctionPackage(parts[0]))))
        return nullptr;
    close = Match(t_, k);
    if (close >= end)
        return nullptr;
    return OutParamsOf(parts);
}

// Oracle calls such a function wherever an expression may stand; the server
// hands its OUT values back as a row, which an expression cannot take
// apart. So the call runs just before the statement that holds it, into a
// record of its own, and the expression reads the record's result.
std::string BodyTranslator::HoistOutCall(int at, int close, const std::vector<Param>& params)
{
    // An expression translated twice still runs the call once.
    auto done = hoisted_at_.find(at);
    if (done != hoisted_at_.end())
        return "(" + done->second + ".\"RETURN$\")";
    std::string rec = QuotedName("OUT$" + std::to_string(++hoist_counter_));
    hoisted_at_[at] = rec;
    scopes_.back().extras += " " + rec + " record;";
    int saved = hoist_skip_;
    hoist_skip_ = at;
    std::string call = Expr(at, close + 1);  // calls in its arguments run first
    hoist_skip_ = saved;
    int open = at;
    while (t_[open].k != K::LParen)
        open = NextSig(t_, open);
    std::vector<std::string> outs = OutTargets(params, open, close);
    // An assignment, not a query: the function may change data.
    std::string text = rec + " := " + call + ";";
    if (arm_calls_)
        text = ArmedHoist(call, text);
    for (size_t p = 0; p < params.size(); ++p)
        if (!outs[p].empty())
            text += " " + outs[p] + " := " + rec + "." + QuotedName(params[p].name) + ";";
    hoisted_ += text + " ";
    return "(" + rec + ".\"RETURN$\")";
}

// The server's function returns its OUT parameters and then "RETURN$" as
// one row: they go to the arguments' variables and the target.
bool BodyTranslator::OutFunctionCall(int i, int assign, int semi, Out& o)
{
    std::vector<int> rs = SigIndexes(t_, Next(assign), semi);
    std::vector<std::string> parts;
    size_t k = 0;
    while (k < rs.size() && (t_[rs[k]].k == K::Ident || t_[rs[k]].k == K::QIdent)) {
        parts.push_back(NameOf(t_[rs[k]]));
        if (k + 1 < rs.size() && t_[rs[k + 1]].k == K::Dot) {
            k += 2;
        } else {
            ++k;
            break;
        }
    }
    if (parts.empty() || k >= rs.size() || t_[rs[k]].k != K::LParen || Match(t_, rs[k]) != rs.back())
        return false;
    const std::vector<Param>* params = OutParamsOf(parts);
    if (!params)
        return false;
    std::vector<std::string> outs = OutTargets(*params, rs[k], rs.back());
    int saved = hoist_skip_;
    hoist_skip_ = rs[0];
    std::string call = Expr(Next(assign), semi);
    hoist_skip_ = saved;
    // The row goes into a record first: the server takes no record variable
    // (an OUT parameter of a record type) in an INTO list of several items.
    std::string& extras = scopes_.back().extras;
    if (extras.find(" \"OUT$\" record;") == std::string::npos)
        extras += " \"OUT$\" record;";
    std::string text = "\"OUT$\" := " + call + ";";
    if (arm_calls_)
        text = ArmedHoist(call, text);
    for (size_t p = 0; p < outs.size(); ++p)
        if (!outs[p].empty())
            text += " " + outs[p] + " := \"OUT$\"." + QuotedName((*params)[p].name) + ";";
    o.Put(text + " " + Target(i, assign) + " := \"OUT$\".\"RETURN$\";");
    return true;
}

// Element assignments and changing methods of index-by tables and package
// collections (a package collection is changed in a copy and stored back).
bool BodyTranslator::CollectionAssign(int i, int assign, int semi, Out& o)
{
    std::string text;
    if (!CollectionAssignText(i, assign, semi, nullptr, text))
        return false;
    o.Put(text);
    return true;
}

bool BodyTranslator::CollectionAssignText(int i, int assign, int semi, const std::string* value_text, std::string& out)
{
    std::vector<int> ts = SigIndexes(t_, i, assign >= 0 ? assign : semi);
    if (ts.size() < 2 || (t_[ts[0]].k != K::Ident && t_[ts[0]].k != K::QIdent))
        return false;
    std::string u = NameOf(t_[ts[0]]);
    std::string elem = ElementOf(u);
    std::string key = AssocKeyOf(u);
    bool package = IsPackageVar(u);
    std::string holes = HolesOf(u);
    std::string v = QuotedName(u), pre, post;
    // pkg.var(i) := x, pkg.var.DELETE: another package's collection is
    // changed in a copy that its setter stores back.
    bool other_package = false;
    std::string other_limit;
    if (ts.size() > 3 && t_[ts[0]].k == K::Ident && t_[ts[1]].k == K::Dot && t_[ts[2]].k == K::Ident &&
        !FindVar(u) && u != ctx_.package && !IsBuiltinSpecPackage(u)) {
        PackageSpec other;
        std::string var = NameOf(t_[ts[2]]);
        if (FindSpec(ctx_.owner, u, other) && other.collection_vars.count(var) && other.variables.count(var) &&
            !other.constants.count(var)) {
            v = QuotedName("PKG$" + u + "." + var);
            std::string& extras = scopes_.back().extras;
            if (extras.find(" " + v + " ") == std::string::npos)
                extras += " " + v + " " + other.variables.at(var) + ";";
            // (an invoker's rights unit's is its owner's package's)
            const std::string schema = InvokerCallSchema(u, false);
            const std::string in = schema.empty() ? "" : schema + ".";
            pre = v + " := " + in + QuotedName(u + "." + var) + "(); ";
            post = " PERFORM " + in + QuotedName(u + "." + var + "$SET") + "(" + v + ");";
            key = other.assoc_vars.count(var) ? other.assoc_vars.at(var) : "";
            elem = other.collection_vars.at(var);
            other_limit = other.limits.count(var) ? other.limits.at(var) : "";
            holes.clear();
            if (std::string stored = PackageVarHoles(u, var); !stored.empty()) {
                // Its holes are changed in a copy too.
                holes = QuotedName("PKG$" + u + "." + var + "$DEL");
                if (extras.find(" " + holes + " ") == std::string::npos)
                    extras += " " + holes + " integer[];";
                pre += holes + " := " + stored + "; ";
                post += " PERFORM " + QuotedName(u + "." + var + "$DEL$SET") + "((" + holes + ")::integer[]);";
            }
            package = false;
            other_package = true;
            u = var;
            ts.erase(ts.begin(), ts.begin() + 2);
        }
    }
    if (elem.empty())
        return false;
    // v(i).field := x of a variable: the server assigns the element's field
    // in place, but not through the parentheses an expression reads it with.
    const bool field_of_element = assign >= 0 && ts.size() > 3 && t_[ts[1]].k == K::LParen &&
                                  Next(Match(t_, ts[1])) < assign && t_[Next(Match(t_, ts[1]))].k == K::Dot;
    if (!other_package && !package && key.empty() && (holes.empty() || assign < 0) && !field_of_element)
        return false;
    if (package) {
        v = QuotedName("PKG$" + u);
        std::string type = own_.variables.count(u) ? own_.variables.at(u) : spec_->variables.at(u);
        std::string& extras = scopes_.back().extras;
        if (extras.find(" " + v + " ") == std::string::npos)
            extras += " " + v + " " + type + ";";
        pre = v + " := " + MemberName(ctx_.owner, ctx_.package, u) + "(); ";
        post = " PERFORM " + MemberName(ctx_.owner, ctx_.package, u + "$SET") + "(" + v + ");";
        if (!holes.empty()) {
            // Its holes are changed in a copy too.
            std::string copy = QuotedName("PKG$" + u + "$DEL");
            if (extras.find(" " + copy + " ") == std::string::npos)
                extras += " " + copy + " integer[];";
            pre += copy + " := " + holes + "; ";
            post += " " + SetHoles(u, copy);
            holes = copy;
        }
    }
    std::string text;
    if (assign >= 0) {
        if (t_[ts[1]].k != K::LParen)
            return false;
        int close = Match(t_, ts[1]);
        std::string index = Expr(ts[1] + 1, close);
        std::string path;  // .field of a record element
        for (int k = Next(close); k < assign; k = Next(k))
            path += t_[k].k == K::Dot ? "." : QuotedName(NameOf(t_[k]));
        std::string value = value_text ? *value_text : Expr(Next(assign), semi);
        if (key.empty()) {
            const std::string lim = other_package ? other_limit : LimitOf(u);
            const std::string at = (lim.empty() ? "[\"SYS\".\"plsql$at\"(" + v + ", ("
                                                : "[\"SYS\".\"plsql$at_varray\"(" + v + ", " + lim + ", (") +
                                   index + "))]",
                              element = v + at;
            const bool plain = !other_package && !package && holes.empty();
            if (const Scope* sc = plain ? FindVar(u) : nullptr; sc && sc->in_params.count(u)) {
                // judgment: Oracle names the target as written.
                std::string target;
                for (int k = ts[0]; k < assign; k = Next(k))
                    target += IsNameTok(t_[k]) ? NameOf(t_[k]) : t_[k].text;
                Semantic(i, i, 363, "expression '" + target + "' cannot be used as an assignment target");
            }
            // (Read for the check where an atomically NULL collection fails
            // first, as the element's own read would.)
            if (int attr = Next(Next(close)); !path.empty() && t_[Next(close)].k == K::Dot && attr < assign)
                text = NullElementGuard(elem, plain ? ElementSource(v) + at : element, NameOf(t_[attr]));
            text += element + path + " := " + value + ";";
            if (!holes.empty())
                // Assigned, a deleted element exists again.
                text += " IF " + holes + " IS NOT NULL THEN " + holes + " := nullif(array_remove(" + holes +
                        ", \"SYS\".\"plsql$at\"(" + v + ", (" + index + "))), '{}'); END IF;";
        } else {
            std::string k = "(" + index + ")::" + key;
            std::string put = "SELECT * INTO " + v + ".k, " + v + ".v FROM \"SYS\".plsql$aa_put((" + v + ").k, (" +
                              v + ").v, " + k + ", ";
            // A record (a query loop's row, a cursor's %ROWTYPE) takes no
            // cast to the element's row type: it is assigned in its place.
            bool record = false;
            if (std::vector<int> vs = SigIndexes(t_, Next(assign), semi);
                path.empty() && !value_text && vs.size() == 1 && t_[vs[0]].k == K::Ident)
                if (const Scope* declared = FindVar(NameOf(t_[vs[0]]))) {
                    const std::string& type = declared->vars.at(NameOf(t_[vs[0]]));
                    record = type.empty() || type == "record";
                }
            if (path.empty() && !record)
                text = put + "(" + value + ")::" + BaseTypeOf(elem) + ");";
            else
                text = "IF NOT coalesce(" + k + " = ANY((" + v + ").k), false) THEN " + put +
                       (path.empty() ? "NULL::" + BaseTypeOf(elem) : NewElement(elem)) + "); END IF; " + v + ".v[\"SYS\".plsql$aa_at((" + v + ").k, " + k + ")]" + path +
                       " := " + value + ";";
        }
    } else {
        if (t_[ts[1]].k != K::Dot || ts.size() < 3)
            return false;
        int m = ts[2];
        std::string meth = Upper(t_[m].text);
        bool changes = key.empty() && (meth == "EXTEND" || meth == "TRIM" || meth == "DELETE");
        std::vector<std::string> args = changes ? std::vector<std::string>{} : MethodArgs(m, semi);
        if (changes) {
            holes_copy_ = package || other_package ? holes : "";
            if (other_package) {
                elem_copy_ = elem;
                limit_copy_ = other_limit;
            }
            // (Another package's variable is no name of this unit's.)
            text = CollectionChange(other_package ? v : u, v, m, semi);
            holes_copy_.clear();
            elem_copy_.clear();
            limit_copy_.clear();
        } else if (meth == "DELETE" && args.empty()) {
            text = v + " := ROW('{}', '{}');";
        } else if (meth == "DELETE" && !key.empty() && args.size() <= 2) {
            std::string lo = "(" + args[0] + ")::" + key, hi = "(" + args.back() + ")::" + key;
            text = "SELECT * INTO " + v + ".k, " + v + ".v FROM \"SYS\".plsql$aa_delete((" + v + ").k, (" + v +
                   ").v, " + lo + ", " + hi + ");";
        } else {
            Fail(m, key.empty() ? "\n\n   extend delete trim" : "\n\n   delete");
        }
    }
    out = pre + text + post;
    return true;
}

int BodyTranslator::AssignOrCall(int i, Out& o)
{
    int n = static_cast<int>(t_.size());
    if (W(i, "NULL") && Next(i) < n) {
        MissingSemicolon(Next(i), i, false);
        return Next(i);
    }
    int semi = SkipTo(i, K::Semi);
    int assign = -1;
    for (int k = i; k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (t_[k].k == K::Op && t_[k].text == ":=") {
            assign = k;
            break;
        }
    }
    // A name right after the called name on its line (ELSEIF written for
    // ELSIF): Oracle puts ";" there; where the statement after it ends is
    // not known, so the parse stops.
    if (int met = NameAfterCall(i, semi); met >= 0 && (assign < 0 || met < assign)) {
        MissingSemicolon(met, PrevSig(t_, met), true);
        throw Abort{};
    }
    // A statement word inside means the ";" before it is missing: Oracle
    // puts it there and goes on with the next statement.
    int run_on = RunsOn(i, semi, assign, true);
    if (run_on >= 0) {
        MissingSemicolon(run_on, PrevSig(t_, run_on), assign < 0 || run_on < assign);
        return run_on;
    }
    if (semi >= n)
        Fail(n, assign >= 0 ? kAfterExpression : "\n\n   := . ( @ % ;");
    // A name right after a literal in the value ('a' abc): Oracle stops
    // there, at the name, with what may follow an expression.
    for (int k = assign >= 0 ? Next(assign) : semi; k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        int p = PrevSig(t_, k);
        if ((t_[k].k == K::Ident || t_[k].k == K::QIdent) && (t_[p].k == K::String || t_[p].k == K::Number) &&
            OperandsMeet(Next(assign), k) && !W(k, "AT") && !W(k, "COLLATE"))
            Fail(k, kAfterExpression);
    }
    CheckPackageMembers(i, assign >= 0 ? assign : semi, false);
    if (assign < 0) {
        CheckCallStatement(i, semi);
        CheckDeclaredLater(i, i, Next(i));
    }
    if (FieldCollectionStatement(i, assign, semi, o) || NestedElementStatement(i, assign, semi, o) ||
        ElementFieldStatement(i, assign, semi, o) || CollectionAssign(i, assign, semi, o) ||
        (assign >= 0 && OutFunctionCall(i, assign, semi, o)))
        return Next(semi);
    if (assign >= 0) {
        // Package state is set through its setter.
        std::vector<int> ts = SigIndexes(t_, i, assign);
        // The value is converted to the variable's type first, as an
        // assignment converts it (the server looks the setter up by the
        // argument's type: a NUMBER expression finds no PLS_INTEGER setter).
        auto converted = [&](const PackageSpec* ps, const std::string& var) {
            std::string value = Expr(Next(assign), semi);
            if (!ps || !ps->variables.count(var))
                return value;
            return ToTyped(value, BaseTypeOf(ps->variables.at(var)));
        };
        if (ts.size() == 1 && (t_[ts[0]].k == K::Ident || t_[ts[0]].k == K::QIdent)) {
            std::string var = NameOf(t_[ts[0]]);
            const Scope* declared = FindVar(var);
            if (declared && declared->in_params.count(var))
                Semantic(i, ts[0], 363, "expression '" + var + "' cannot be used as an assignment target");
            // A name declared nowhere: listed here, so the server's check
            // (which stops at an unknown target) still sees the rest.
            if (!declared && !own_.variables.count(var) && !(spec_ && spec_->variables.count(var)) &&
                !(spec_ && !spec_->attributes.empty()) && !compound_ && !LocalRoutine(var))
                Semantic(i, ts[0], 201, "identifier '" + var + "' must be declared");
            CheckDuplicateUse(ts[0], ts[0] + 1);
            const PackageSpec* ps = declared ? nullptr : own_.variables.count(var) ? &own_ : spec_;
            if (declared)
                CheckValueType(i, Next(assign), semi, declared->vars.at(var), false);
            else if (ps && ps->variables.count(var))
                CheckValueType(i, Next(assign), semi, ps->variables.at(var), false);
        }
        if (ts.size() == 3 && t_[ts[1]].k == K::Dot && (t_[ts[0]].k == K::Ident || t_[ts[0]].k == K::QIdent) &&
            (t_[ts[2]].k == K::Ident || t_[ts[2]].k == K::QIdent))
            if (const Scope* record = FindVar(NameOf(t_[ts[0]]))) {
                std::string field = FieldType(record->vars.at(NameOf(t_[ts[0]])), NameOf(t_[ts[2]]));
                if (!field.empty())
                    CheckValueType(i, Next(assign), semi, field, false);
            }
        if (PackageRecordAssign(i, assign, semi, o))
            return Next(semi);
        if (ts.size() == 1 && t_[ts[0]].k == K::Ident && !FindVar(NameOf(t_[ts[0]])) && spec_ &&
            (spec_->variables.count(NameOf(t_[ts[0]])) || own_.variables.count(NameOf(t_[ts[0]])))) {
            std::string var = NameOf(t_[ts[0]]);
            if (own_.constants.count(var) || spec_->constants.count(var))
                Semantic(i, ts[0], 363, "expression '" + var + "' cannot be used as an assignment target");
            // A nested table with holes goes in with its holes; any other value has none.
            std::string holes = PackageHoles(var).empty() ? "" : HolesOfValue(Next(assign), semi);
            std::vector<int> vs = SigIndexes(t_, Next(assign), semi);
            std::string value = !holes.empty() && holes != "NULL"
                                    ? CollectionRef(NameOf(t_[vs[0]]))
                                    : converted(own_.variables.count(var) ? &own_ : spec_, var);
            o.Put("PERFORM " + MemberName(ctx_.owner, ctx_.package, var + "$SET") + "(" + value + ");" +
                  (holes.empty() ? "" : " " + SetHoles(var, holes)));
            return Next(semi);
        }
        if (ts.size() == 5 && t_[ts[1]].k == K::Dot && t_[ts[3]].k == K::Dot && IsNameTok(t_[ts[0]]) &&
            IsNameTok(t_[ts[2]]) && IsNameTok(t_[ts[4]]) && !FindVar(NameOf(t_[ts[0]]))) {
            // owner.pkg.var of another schema's package (the owner's own
            // reads as pkg.var already).
            PackageSpec other, own;
            const std::string owner = NameOf(t_[ts[0]]), pkg = NameOf(t_[ts[2]]), var = NameOf(t_[ts[4]]);
            if (!FindSpec(ctx_.owner, owner, own) && FindSpec(owner, pkg, other) && other.variables.count(var) &&
                !other.variables.count(var + "$DEL")) {
                if (other.constants.count(var))
                    Semantic(i, ts[0], 363, "expression '" + owner + "." + pkg + "." + var +
                                                "' cannot be used as an assignment target");
                o.Put("PERFORM " + QuotedName(owner) + "." + QuotedName(pkg + "." + var + "$SET") + "(" +
                      converted(&other, var) + ");");
                return Next(semi);
            }
        }
        if (ts.size() == 3 && t_[ts[1]].k == K::Dot && t_[ts[0]].k == K::Ident && !FindVar(NameOf(t_[ts[0]])) &&
            NameOf(t_[ts[0]]) != "SQL" && !(ctx_.trigger && TriggerRow(NameOf(t_[ts[0]]))) &&
            BlockLabel(NameOf(t_[ts[0]])).empty()) {
            std::string pkg = NameOf(t_[ts[0]]);
            // An invoker's rights unit sets its owner's package's variable.
            const std::string schema = pkg == ctx_.package ? "" : InvokerCallSchema(pkg, false);
            const std::string in = schema.empty() ? "" : schema + ".";
            std::string setter = pkg == ctx_.package ? MemberName(ctx_.owner, pkg, NameOf(t_[ts[2]]) + "$SET")
                                                     : in + QuotedName(pkg + "." + NameOf(t_[ts[2]]) + "$SET");
            PackageSpec other;
            const PackageSpec* ps = pkg == ctx_.package ? (own_.variables.count(NameOf(t_[ts[2]])) ? &own_ : spec_)
                                    : FindSpec(ctx_.owner, pkg, other) ? &other
                                                                       : nullptr;
            if (ps && ps->constants.count(NameOf(t_[ts[2]])))
                Semantic(i, ts[0], 363, "expression '" + pkg + "." + NameOf(t_[ts[2]]) +
                                            "' cannot be used as an assignment target");
            std::string hidden = NameOf(t_[ts[2]]) + "$DEL";
            std::string holes = !ps || !ps->variables.count(hidden) ? ""
                                : pkg == ctx_.package ? " PERFORM " + MemberName(ctx_.owner, pkg, hidden + "$SET") + "(NULL);"
                                                      : " PERFORM " + in + QuotedName(pkg + "." + hidden + "$SET") + "(NULL);";
            o.Put("PERFORM " + setter + "(" + converted(ps, NameOf(t_[ts[2]])) + ");" + holes);
            return Next(semi);
        }
        if (Next(assign) >= semi)
            Fail(semi, "\n\n   ( - + case mod new not null <an identifier>\n"
                       "   <a double-quoted delimited-identifier> <a bind variable>\n"
                       "   continue avg count current exists max min prior sql stddev\n"
                       "   sum variance execute forall merge time timestamp interval\n"
                       "   date <a string literal with character set specification>\n"
                       "   <a number> <a single-quoted SQL string> pipe\n"
                       "   <an alternatively-quoted string literal with character set specification>\n"
                       "   <an alternatively-quoted SQL string>");
        std::string sparse = SparseAssign(i, assign, semi);
        bool twin_call = sparse.empty() && CommitTwinCall(i, assign, semi);
        int saved_hoist = hoist_skip_;
        if (twin_call)
            hoist_skip_ = NextSig(t_, assign);
        std::string value = Expr(Next(assign), semi);
        hoist_skip_ = saved_hoist;
        std::string call = value, base;
        if (ts.size() == 1 && (t_[ts[0]].k == K::Ident || t_[ts[0]].k == K::QIdent)) {
            const Scope* declared = FindVar(NameOf(t_[ts[0]]));
            if (declared)
                base = BaseTypeOf(declared->vars.at(NameOf(t_[ts[0]])));
            if (base == "oracle.date")
                value = ToTyped(value, "oracle.date");
            if (declared && declared->ranges.count(NameOf(t_[ts[0]]))) {
                std::string range = declared->ranges.at(NameOf(t_[ts[0]]));
                const size_t not_null = range.find(" NOT NULL");
                value = "(" + value + ")::" + range.substr(0, not_null);
                if (not_null != std::string::npos)
                    value = "\"SYS\".plsql$subtype_not_null(" + value + ")";
            }
        }
        // A bind's parameter has no length to leave out.
        if (ts.size() == 1 && t_[ts[0]].k == K::Bind) {
            base = Target(i, assign) + "%TYPE";
            // The client knows the size of its buffer only when it runs the
            // block: it turns these marks into a check of that size.
            if (ctx_.anonymous)
                value = sandbox::BindFitOpen(Upper(t_[ts[0]].text)) + "(" + value + ")" +
                        sandbox::BindFitClose(Upper(t_[ts[0]].text));
        }
        if (twin_call) {
            std::string own = ts.size() == 1 && t_[ts[0]].k == K::Bind ? base
                                                                        : FindVar(NameOf(t_[ts[0]]))->vars.at(NameOf(t_[ts[0]]));
            std::string text = ThroughCommitTwin(call, Target(i, assign), value, base, own, assign, semi);
            if (!text.empty()) {
                o.Put(text);
                return Next(semi);
            }
        }
        o.Put(NullObjectTarget(i, assign) + (sparse.empty() ? Target(i, assign) + " := " + value + ";" : sparse));
        return Next(semi);
    }
    // A call: built-in packages are server functions, units are procedures.
    std::string head = NameOf(t_[i]);
    int d = Next(i);
    std::string elem = ElementOf(head);
    if (!elem.empty() && d < semi && t_[d].k == K::Dot) {
        // Collection methods that change the collection.
        o.Put(CollectionChange(head, QuotedName(head), Next(d), semi));
        return Next(semi);
    }
    std::string pkg = head;
    if (head == "SYS" && d < semi && t_[d].k == K::Dot)
        pkg = NameOf(t_[Next(d)]);
    // A nested table with holes passed to a procedure (maybe to an OUT
    // parameter) is checked before the call.
    // (A local routine's IN nested table takes the holes along.)
    std::vector<std::string> handed;
    for (int k = i; k < semi; k = Next(k))
        if ((t_[k].k == K::Ident || t_[k].k == K::QIdent) && DirectArgument(k) && !TakesHolesAlong(k) &&
            !MultisetOperand(k))
            handed.push_back(NameOf(t_[k]));
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (it->captures.count(head)) {
            handed.insert(handed.end(), it->captures.at(head).begin(), it->captures.at(head).end());
            break;
        }
    for (const std::string& name : handed)
        if (FindVar(name) && !HolesOf(name).empty())
            o.Put("PERFORM \"SYS\".\"plsql$dense\"(" + QuotedName(name) + ", " + HolesOf(name) + "); ");
    call_statement_ = true;
    int saved_skip = arm_skip_;
    arm_skip_ = i;  // the procedure itself is armed below
    out_before_.clear();
    out_after_.clear();
    o.Put(NullSelfCall(i, semi));
    self_in_place_ = i;
    std::string call = Expr(i, semi);
    self_in_place_ = -1;
    const std::string before = std::move(out_before_), after = std::move(out_after_);
    out_before_.clear();
    out_after_.clear();
    arm_skip_ = saved_skip;
    call_statement_ = false;
    bool local = false;
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (it->routines.count(head))
            local = true;
    std::vector<int> cs = SigIndexes(t_, i, semi);
    bool bare = cs.back() != static_cast<int>(cs.size()) && t_[cs.back()].k != K::RParen;
    if (CommitsAsDdl(i)) {
        commits = commits || !ctx_.trigger;
        ddl_before_ = DdlCommit(true) + " ";
        ddl_after_ = " " + DdlCommit(true);
    }
    if (IsSysFunctionPackage(pkg)) {
        int member = head == "SYS" ? Next(Next(Next(d))) : Next(d);
        if (bare && member < semi && t_[member].k == K::Ident && Next(member) >= semi)
            // pkg.member; without arguments
            call = "\"SYS\"." + QuotedName(pkg + "." + NameOf(t_[member])) + "()";
        else if (std::string typed = pkg == "DBMS_SQL" ? DbmsSqlCall(member, semi) : ""; !typed.empty())
            call = typed;
        std::string store = pkg == "DBMS_LOB" ? LobRowStore(member, semi) : "";
        if (pkg == "DBMS_LOB" && store.empty() && LobWriteThroughFetchedLocator(member, semi)) {
            o.Put("RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-03001: unimplemented feature';");
            return Next(semi);
        }
        if (store.rfind("RAISE", 0) == 0) {
            o.Put(store);
            return Next(semi);
        }
        if (!store.empty()) {
            o.Put((IsSysProcedurePackage(pkg) ? "CALL " : "PERFORM ") + call + ";" + store);
            return Next(semi);
        }
        // Members with OUT parameters are procedures: CALL hands them back.
        o.Put((IsSysProcedurePackage(pkg) ? "CALL " : "PERFORM ") + call + ";");
    } else if (IsBuiltinPackage(pkg)) {
        int member = head == "SYS" ? Next(Next(Next(d))) : Next(d);
        int open = Next(member);
        if (pkg == "DBMS_OUTPUT" && (W(member, "PUT_LINE") || W(member, "PUT")) && open < semi &&
            t_[open].k == K::LParen) {
            // Numbers and dates are written as PL/SQL converts them to text.
            int close = Match(t_, open);
            // A BOOLEAN has no text: PUT_LINE takes none. It takes one
            // argument, no more and no fewer.
            if (!HasSig(t_, open + 1, close) || SplitCommas(t_, open + 1, close).size() != 1 ||
                KindOfExpr(open + 1, close) == ValueKind::kBoolean)
                Semantic(i, i, 306, "wrong number or types of arguments in call to '" + Upper(t_[member].text) + "'");
            o.Put("PERFORM dbms_output." + Lower(t_[member].text) + "(\"SYS\".\"PLSQL$OUTPUT_LINE\"(\"SYS\".\"PLSQL$TEXT\"(" +
                  Expr(open + 1, close) + "), '" + Upper(t_[member].text) + "'));");
            return Next(semi);
        }
        if (std::string got = pkg == "DBMS_OUTPUT" ? OutputLinesCall(member, semi) : ""; !got.empty()) {
            o.Put(got);
            return Next(semi);
        }
        // The READ_ members hand their values back through OUT parameters,
        // which only a CALL of a procedure writes.
        bool reads = pkg == "DBMS_APPLICATION_INFO" && Upper(NameOf(t_[member])).rfind("READ_", 0) == 0;
        o.Put((reads ? "CALL " : "PERFORM ") + call + ";");
    } else {
        // obj.proc without arguments is already a call with the object.
        size_t end = call.find_last_not_of(" \t\r\n");
        if (bare && call.find("()") == std::string::npos && (end == std::string::npos || call[end] != ')'))
            call += "()";
        bool own = spec_ && (own_.functions.count(head) || spec_->functions.count(head));
        // A call whose arguments call nothing can be armed: no other unit
        // runs between the arm and the call.
        int parens = 0;
        for (int c : cs)
            parens += t_[c].k == K::LParen;
        // Functions in its arguments that a guard arms have run before it.
        if (parens <= 1 || (arm_calls_ && arm_left_ == 0)) {
            unit_call_ = call.substr(0, call.find('('));
            for (int c : cs)
                if (t_[c].k == K::LParen) {
                    NoteCallVariables(c, Match(t_, c));
                    break;
                }
        }
        if (local || own) {
            o.Put(before + "CALL " + call + ";" + after);
        } else {
            // Units compiled here are procedures; a function the server has
            // (made there directly) is performed instead.
            std::string name = call.substr(0, call.find('('));
            while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
                name.pop_back();
            // An INVALID unit is compiled again before it runs, as Oracle
            // does on a call; a unit calling itself is running, so valid.
            std::vector<std::string> parts;
            for (int k = i; k < semi && (t_[k].k == K::Ident || t_[k].k == K::QIdent);) {
                parts.push_back(NameOf(t_[k]));
                int dot = Next(k);
                if (dot >= semi || t_[dot].k != K::Dot)
                    break;
                k = Next(dot);
            }
            bool self = !ctx_.unit.empty() && !parts.empty() &&
                        (parts[0] == ctx_.unit || (parts.size() > 1 && parts[0] == ctx_.owner && parts[1] == ctx_.unit));
            if (parts.size() == 1 && !self && StoredFunctionNamed(parts[0]))
                Semantic(i, i, 221, "'" + parts[0] + "' is not a procedure or is undefined");
            // An invoker's rights unit calls the owner's unit, and checks that one.
            if (!self && (parts.size() == 1 || parts.size() == 2) &&
                InvokerCallSchema(parts[0], parts.size() == 1) == QuotedName(ctx_.owner))
                parts.insert(parts.begin(), ctx_.owner);
            if (!parts.empty() && !self) {
                std::string list;
                for (const std::string& part : parts)
                    list += (list.empty() ? "" : ", ") + Quote(part);
                o.Put("PERFORM \"SYS\".\"PLSQL$VALIDATE_CALL\"(ARRAY[" + list + "]);");
            }
            // The function branch is the rare one and its PERFORM of a
            // procedure would fail the compile's check; it is left unchecked.
            // Its copy of a call written over several lines stands on one,
            // so the lines after the statement stay the user's.
            std::string flat;
            if (!OnOneLine(call, flat))
                flat = call;
            o.Put(before + "IF \"SYS\".\"PLSQL$IS_FUNCTION\"(" + Quote(name) +
                  ") THEN BEGIN PERFORM plpgsql_check_pragma('disable:check'); PERFORM " + flat +
                  "; END; ELSE CALL " + call + "; END IF;" + after);
        }
    }
    return Next(semi);
}

// ---------------------------------------------------------------- units

std::string RoutineDdl(const std::string& kind, const std::string& qualified, const std::string& params,
                       const std::string& returns, const std::string& body)
{
    std::string tag = "$plsql$";
    while (body.find(tag) != std::string::npos)
        tag = "$plsql" + std::to_string(tag.size()) + "$";
    return "CREATE OR REPLACE " + kind + " " + qualified + "(" + params + ")" +
           (returns.empty() ? "" : " RETURNS " + returns) + " LANGUAGE plpgsql AS " + tag + body + tag;
}

std::string BodyTranslator::AnonymousBody(int at)
{
    Out o;
    o.Put("#variable_conflict use_column\n");
    o.line = 1;  // the directive shares line 1 with the block
    o.s.pop_back();
    o.s += ' ';
    scopes_.back().top = true;
    std::string mark = NewMark();
    // The block's labels name its variables (outer.x) and end it (END outer).
    int i = at;
    std::vector<std::string> labels;
    for (int start = BlockAfterLabels(t_, at); i < start; i = Next(Next(Next(Next(Next(i))))))
        labels.push_back(NameOf(t_[Next(Next(i))]));
    for (const std::string& label : labels)
        scopes_.back().labels[label] = labels.back();
    if (!labels.empty())
        o.Put("<<" + QuotedName(labels.back()) + ">> ");
    o.Put("DECLARE " + StatementBegins() + "\"SQL$ROWCOUNT\" integer := 0; " + mark + " ");
    if (W(i, "DECLARE"))
        i = Declarations(Next(i), o, false);
    TextAfterUnit(BlockRest(i, o, ""));
    std::string shadows;
    for (const std::string& name : shadow_decls_)
        shadows += " " + BindShadow(name) + " " + BindShadowType(name) + ";";
    marks_[mark] = scopes_.back().extras + shadows;
    return Finish(o.s);
}

// A row trigger's statement that names the trigger's own table: while an
// UPDATE or DELETE of the table runs, Oracle lets no row trigger see it. A
// single-row INSERT lets it; an autonomous trigger is a session of its own.
std::string BodyTranslator::MutatingCheck(int b, int e) const
{
    if (ctx_.mutating_table.empty() || autonomous_trigger)
        return "";
    bool named = false;
    for (int k = b; k < e && !named; k = Next(k)) {
        if ((t_[k].k != K::Ident && t_[k].k != K::QIdent) || NameOf(t_[k]) != ctx_.mutating_table)
            continue;
        int p = PrevSig(t_, k);
        if (p >= b && t_[p].k == K::Dot) {
            int q = PrevSig(t_, p);
            if (q < b || NameOf(t_[q]) != ctx_.mutating_owner)
                continue;
            p = PrevSig(t_, q);
        }
        named = p >= b && (W(p, "FROM") || W(p, "JOIN") || W(p, "INTO") || W(p, "UPDATE") || t_[p].k == K::Comma);
    }
    if (!named)
        return "";
    return "IF \"tg_op\" <> 'INSERT' THEN RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = " +
           Quote("ORA-04091: table " + ctx_.mutating_owner + "." + ctx_.mutating_table +
                 " is mutating, trigger/function may not see it") +
           "; END IF; ";
}

std::string BodyTranslator::TriggerBody(int at)
{
    trigger_return_ = ctx_.row_trigger ? "CASE WHEN \"tg_op\" = 'DELETE' THEN \"old\" ELSE \"new\" END" : "NULL";
    // An autonomous trigger's body is a procedure (its rows in/out): RETURN
    // hands back nothing there. The pragma stands among the trigger's own
    // declarations, before any local routine.
    if (W(at, "DECLARE"))
        for (int k = Next(at); k < static_cast<int>(t_.size()) && !W(k, "BEGIN") && !W(k, "PROCEDURE") &&
                               !W(k, "FUNCTION");
             k = Next(k))
            if (W(k, "PRAGMA") && W(Next(k), "AUTONOMOUS_TRANSACTION"))
                autonomous_trigger = true;
    if (autonomous_trigger || ctx_.after_row)
        trigger_return_.clear();
    Out o;
    o.Put("#variable_conflict use_column ");
    o.To(LineOf(at));
    std::string mark = NewMark();
    o.Put("DECLARE \"SQL$ROWCOUNT\" integer := 0; " + mark + " BEGIN ");
    // An INVALID trigger is compiled again before it fires, and does not run
    // its old body when that fails. Its name is the one it fires under now.
    o.Put("PERFORM \"SYS\".\"PLSQL$TRIGGER_READY\"(" + SqlLiteral(ctx_.owner) + ", \"tg_name\"); ");
    if (!ctx_.trigger_when.empty())
        o.Put("IF NOT coalesce((" + ctx_.trigger_when + "), false) THEN RETURN " + trigger_return_ + "; END IF; ");
    o.Put("DECLARE ");
    int i = at;
    if (W(i, "DECLARE"))
        i = Declarations(Next(i), o, false);
    TextAfterUnit(BlockRest(i, o, ""));
    o.Put(" RETURN " + trigger_return_ + "; END");
    marks_[mark] = scopes_.back().extras;
    return Finish(o.s);
}

int BodyTranslator::Routine(int at, const std::string& qualified, RoutineInfo* info)
{
    int n = static_cast<int>(t_.size());
    bool function = W(at, "FUNCTION");
    // A function's procedure form is translated afresh from the state
    // before it; the routines it declares are not.
    bool making_twin = commit_twin_;
    commit_twin_ = false;
    bool saved_twin_returns = twin_returns_;
    twin_returns_ = false;
    std::optional<BodyTranslator> twin_maker;
    if (!making_twin && WantsCommitTwin(qualified, function))
        twin_maker.emplace(*this);
    std::vector<std::string> pre_captured = std::move(pending_captures_);
    pending_captures_.clear();
    int name_tok = Next(at);
    int i = Next(name_tok);
    if (i < n && t_[i].k == K::Dot) {  // schema.name
        name_tok = Next(i);
        i = Next(name_tok);
    }
    RoutineInfo local;
    RoutineInfo& ri = info ? *info : local;
    ri.name = NameOf(t_[name_tok]);
    ri.function = function;
    scopes_.push_back(Scope{});
    scopes_.back().top = true;
    std::string params, out_nulls;
    std::string holes_back, holes_declared;  // OUT nested tables' holes, checked as the routine ends
    std::string hidden_params;               // IN nested tables' holes, after all others
    bool defaults_seen = false;
    std::string self_type = self_type_, self_mode = self_mode_;
    if (!self_type.empty() && self_mode == "MEMBER") {
        // Members take their object as SELF (IN OUT for procedures).
        params = std::string(function ? "" : "INOUT ") + "\"SELF\" " + self_type;
        scopes_.back().vars["SELF"] = self_type;
    }
    if (i < n && t_[i].k == K::LParen) {
        int close = Match(t_, i);
        for (auto [pb, pe] : SplitCommas(t_, i + 1, close)) {
            std::vector<int> ps = SigIndexes(t_, pb, pe);
            if (ps.empty())
                Fail(pb, "\n\n   <an identifier> <a double-quoted delimited-identifier> current");
            Param p;
            p.name = NameOf(t_[ps[0]]);
            size_t k = 1;
            bool in = false, out = false;
            if (k < ps.size() && Is(t_, ps[k], "IN")) {
                in = true;
                ++k;
            }
            if (k < ps.size() && Is(t_, ps[k], "OUT")) {
                out = true;
                ++k;
            }
            if (k < ps.size() && Is(t_, ps[k], "NOCOPY"))
                ++k;
            p.mode = out ? (in ? "IN/OUT" : "OUT") : "IN";
            // A member may name its object first (`SELF IN OUT NOCOPY t`):
            // that is the SELF every member already takes, not one more.
            if (!self_type.empty() && self_mode == "MEMBER" && p.name == "SELF" && ri.params.empty() &&
                pb == i + 1) {
                // A function hands back its result alone, so a SELF it
                // changed could not reach the caller's object.
                if (function && out)
                    Restriction(ps[0], "member functions whose SELF is IN OUT");
                continue;
            }
            int tb = k < ps.size() ? ps[k] : pe, te = pe, dflt = -1;
            for (size_t q = k; q < ps.size(); ++q)
                if (Is(t_, ps[q], "DEFAULT") || (t_[ps[q]].k == K::Op && t_[ps[q]].text == ":=")) {
                    te = ps[q];
                    dflt = q + 1 < ps.size() ? ps[q + 1] : pe;
                    break;
                }
            if (tb >= te)
                Fail(tb, "\n\n   <an identifier> <a double-quoted delimited-identifier> table long double ref\n"
                         "   char time timestamp interval date binary national character\n   nchar");
            std::vector<int> typetoks = SigIndexes(t_, tb, te);
            for (int q : typetoks)
                p.oracle += t_[q].k == K::Dot ? "." : (t_[q].k == K::Op ? t_[q].text : NameOf(t_[q]));
            p.server = RowTypeOfTable(TypeOf(tb, te));
            p.defaulted = dflt >= 0;
            if (typetoks.size() == 1) {
                std::string elem = TypeElement(NameOf(t_[typetoks[0]]));
                if (!elem.empty())
                    scopes_.back().collections[p.name] = elem;
                std::string key = elem.empty() ? "" : TypeAssocKey(NameOf(t_[typetoks[0]]));
                if (!key.empty())
                    scopes_.back().assocs[p.name] = key;
            } else if (typetoks.size() == 3 && t_[typetoks[1]].k == K::Dot) {
                // pkg.type: a collection type another package declares.
                PackageSpec other;
                std::string tn = NameOf(t_[typetoks[2]]);
                if (FindSpec(ctx_.owner, NameOf(t_[typetoks[0]]), other) && other.elements.count(tn)) {
                    scopes_.back().collections[p.name] = other.elements.at(tn);
                    if (other.assoc_keys.count(tn))
                        scopes_.back().assocs[p.name] = other.assoc_keys.at(tn);
                }
            }
            if (!scopes_.back().collections.count(p.name)) {
                std::string elem = SchemaCollectionType(typetoks, scopes_.back().limits, p.name);
                if (!elem.empty())
                    scopes_.back().collections[p.name] = elem;
            }
            if (p.mode != "IN")
                holes_back += SparseOutParameter(p.name, typetoks, holes_declared);
            // A local routine's IN nested table brings its holes along in
            // a parameter of its own, which its callers know of.
            bool holes_in = local_routine_ && p.mode == "IN" && NestedTableParameter(p.name, typetoks);
            ri.holes_params.push_back(holes_in ? p.name + "$DEL" : "");
            if (holes_in) {
                scopes_.back().sparse.insert(p.name);
                hidden_params += ", " + QuotedName(p.name + "$DEL") + " integer[] DEFAULT NULL";
            }
            std::string mode = p.mode == "IN" ? "" : p.mode == "OUT" ? "OUT " : "INOUT ";
            // Functions hand back only their result: their OUT parameters stay in/out.
            if (function && !mode.empty())
                mode = "INOUT ";
            std::string dflt_text = dflt >= 0 ? " DEFAULT " + Expr(dflt, pe) : "";
            // A DATE's default written as a string is read when the call
            // takes it, in the session's date format.
            if (dflt >= 0 && p.server == "oracle.date" && SigIndexes(t_, dflt, pe).size() == 1 &&
                t_[dflt].k == K::String)
                dflt_text = " DEFAULT " + ToTyped(Expr(dflt, pe), p.server);
            // The server wants defaults last; Oracle lets later parameters
            // without one be passed by name.
            // A cast takes no %TYPE: the column's own type stands there.
            if (dflt < 0 && defaults_seen && p.mode != "OUT")
                dflt_text = " DEFAULT \"SYS\".plsql$missing_argument(" + Quote(ri.name) + ")::" +
                            BaseTypeOf(ResolvedType(p.server));
            // Nor may a procedure's OUT parameter follow a defaulted one: it
            // is in/out there, with a default no call uses (Oracle wants an
            // argument for it), and starts empty.
            bool out_after_default = !function && p.mode == "OUT" && defaults_seen;
            if (out_after_default) {
                mode = "INOUT ";
                dflt_text = " DEFAULT NULL::" + BaseTypeOf(ResolvedType(p.server));
            }
            // The server tells procedures apart by their IN and IN OUT
            // parameters only: local overloads that differ in an OUT
            // parameter's type take it in/out, starting empty.
            bool overload_out = !function && p.mode == "OUT" && local_routine_ && scopes_.size() >= 2 &&
                                scopes_[scopes_.size() - 2].overloaded.count(ri.name) > 0;
            if (overload_out)
                mode = "INOUT ";
            defaults_seen = defaults_seen || dflt >= 0;
            if ((function && p.mode == "OUT") || out_after_default || overload_out)
                out_nulls += QuotedName(p.name) + " := NULL; ";
            params += std::string(params.empty() ? "" : ", ") + mode + QuotedName(p.name) + " " + p.server + dflt_text;
            scopes_.back().vars[p.name] = p.server;
            // A value passed in for a subtype with a range must lie in it.
            if (const std::string range = typetoks.size() == 1 && t_[typetoks[0]].k == K::Ident
                                              ? IntegerSubtypeDomain(t_[typetoks[0]].text)
                                              : "";
                !range.empty()) {
                if (p.mode != "OUT")
                    scopes_.back().extras += " " + QuotedName(p.name + "$RANGE") + " " + range + " := " + QuotedName(p.name) + ";";
                if (p.mode != "IN")
                    scopes_.back().ranges[p.name] =
                        range + (Is(t_, typetoks[0], "NATURALN") || Is(t_, typetoks[0], "POSITIVEN") ? " NOT NULL" : "");
            }
            if (p.mode == "IN")
                scopes_.back().in_params.insert(p.name);
            if (Upper(p.server) == "REFCURSOR") {
                // A cursor variable handed in keeps its attributes here as a
                // local one does; one passed open counts as open.
                std::string q = QuotedName(p.name);
                scopes_.back().tracked.insert(p.name);
                scopes_.back().extras += " " + QuotedName(p.name + "$FOUND") + " boolean; " +
                                         QuotedName(p.name + "$COUNT") + " integer := 0; " +
                                         QuotedName(p.name + "$ISOPEN") + " boolean := " +
                                         (p.mode == "OUT" ? std::string("false")
                                                          : "coalesce(" + q + " IS NOT NULL AND EXISTS (SELECT FROM "
                                                            "pg_catalog.pg_cursors WHERE name = " + q + "::text), false)") +
                                         ";";
            }
            ri.params.push_back(p);
        }
        i = Next(close);
    }
    params += params.empty() && !hidden_params.empty() ? hidden_params.substr(2) : hidden_params;
    std::string returns;
    bool constructor = self_mode == "CONSTRUCTOR";
    if (constructor) {
        // RETURN SELF AS RESULT: the constructor fills SELF and hands it back.
        i = Expect(i, "RETURN", "\n\n   return");
        i = Expect(Expect(Expect(i, "SELF", "\n\n   self"), "AS", "\n\n   as"), "RESULT", "\n\n   result");
        returns = self_type;
        scopes_.back().vars["SELF"] = self_type;
        scopes_.back().extras += " \"SELF\" " + self_type + ";";
    } else if (function) {
        i = Expect(i, "RETURN", "\n\n   return");
        int te = i;
        while (te < n && !W(te, "IS") && !W(te, "AS") && t_[te].k != K::Semi && !W(te, "DETERMINISTIC") &&
               !W(te, "PIPELINED") && !W(te, "PARALLEL_ENABLE") && !W(te, "RESULT_CACHE") && !W(te, "AUTHID"))
            te = Next(te);
        std::vector<int> rt = SigIndexes(t_, i, te);
        for (int q : rt)
            ri.return_oracle += t_[q].k == K::Dot ? "." : (t_[q].k == K::Op ? t_[q].text : NameOf(t_[q]));
        returns = RowTypeOfTable(TypeOf(i, te));
        ri.return_server = returns;
        i = te;
    }
    bool pipelined = false;
    while (i < n && !W(i, "IS") && !W(i, "AS") && t_[i].k != K::Semi) {
        pipelined = pipelined || (function && W(i, "PIPELINED"));
        i = Next(i);
    }
    if (i < n && t_[i].k == K::Semi) {  // a declaration only
        scopes_.pop_back();
        return Next(i);
    }
    if (i >= n)
        Fail(n, "\n\n   is as");
    bool saved_fn = in_function_, saved_out = out_function_, saved_ctor = constructor_, saved_pipe = pipelined_;
    std::string saved_pipe_type = pipe_type_;
    pipelined_ = pipelined;
    pipe_type_ = returns;
    bool saved_autonomous = autonomous_, saved_commits = commits;
    autonomous_ = false;
    constructor_ = constructor;
    // A local routine is a server routine of its own: the savepoint blocks of
    // the statements around its declaration are not its own.
    std::vector<ListFrame> saved_frames = std::move(frames_);
    frames_.clear();
    int saved_regions = open_regions_;
    open_regions_ = 0;
    GuardState saved_guards = LeaveGuards();
    in_function_ = function;
    std::string saved_holes_back = std::move(holes_back_);
    holes_back_ = holes_back;
    std::string saved_return = std::move(return_type_);
    return_type_ = function ? returns : "";
    out_function_ = HasOutParams(ri);
    bool saved_armed = caller_handles_;
    caller_handles_ = !constructor && DoesWork(i, RoutineEnd(i));
    Out o;
    o.Put("#variable_conflict use_column ");
    o.To(LineOf(i));
    std::string mark = NewMark();
    size_t block_at = o.s.size();
    o.Put("DECLARE " + (!function || making_twin ? StatementBegins() : std::string()) +
          (caller_handles_ ? ArmedDeclarations(qualified) : std::string()) + "\"SQL$ROWCOUNT\" integer := 0; " +
          mark + " ");
    int j = Next(i);
    if (W(j, "EXTERNAL") || W(j, "LANGUAGE"))
        Fail(j, kStatementStart);
    j = Declarations(j, o, false);
    bool autonomous = autonomous_;
    // An autonomous function's body is a procedure: its RETURN fills "RETURN$".
    if (autonomous && function)
        out_function_ = true;
    // The procedure form hands its result back in "RETURN$", converted to
    // the function's type first.
    if (making_twin) {
        out_function_ = true;
        twin_returns_ = true;
        scopes_.back().extras += " \"RET$\" " + returns + ";";
    }
    // OUT parameters made in/out start empty, as Oracle's do.
    prologue_ = out_nulls;
    // A package's member enters its package before anything of its own
    // (which instantiates it): first of its declarations, so a debugger
    // stops at its first statement as before.
    if (!ctx_.package.empty() && !ctx_.trigger && self_type_.empty() &&
        qualified == MemberName(ctx_.owner, ctx_.package, ri.name))
        scopes_.back().extras = MemberEntryDeclaration(ctx_.owner, ctx_.package) + scopes_.back().extras;
    j = BlockRest(j, o, "");
    marks_[mark] = scopes_.back().extras;
    if (!holes_back_.empty()) {
        // An OUT nested table goes back whole only without holes.
        o.s.insert(block_at, "DECLARE" + holes_declared + " BEGIN ");
        o.Put(" " + holes_back_ + "END;");
    }
    holes_back_ = std::move(saved_holes_back);
    if (pipelined) {
        // Falling off its end is a RETURN, as a pipelined function's is.
        o.s.insert(block_at, "DECLARE \"PIPE$\" text[] := '{}'; BEGIN ");
        o.Put(" RETURN " + PipedRows() + "; END;");
    }
    // Running off a function's end is ORA-06503 at the line of its END,
    // after its handlers (they do not see it): the server's own error there
    // names no line.
    if (function && !pipelined && !constructor && !making_twin && !autonomous) {
        o.s.insert(block_at, "BEGIN ");
        o.Put(" RAISE EXCEPTION USING ERRCODE = '2F005', MESSAGE = 'ORA-06503: PL/SQL: Function returned without "
              "value'; END;");
    }
    // NO_DATA_FOUND leaving a function that SQL called is a NULL result.
    // Only stored functions and package members are called from SQL: not
    // local ones, methods or autonomous ones (their body is a procedure).
    std::string unit_name = qualified.substr(qualified.rfind(".\"") + 1);
    if (function && !out_function_ && !autonomous && !constructor && self_type_.empty() &&
        unit_name.find('$') == std::string::npos) {
        o.s.insert(block_at, "BEGIN ");
        o.Put(" EXCEPTION WHEN SQLSTATE 'P0002' THEN IF \"SYS\".plsql$called_from_sql() THEN RETURN NULL; END IF; "
              "RAISE; END;");
    }
    std::string twin_catch = making_twin && caller_handles_ ? ArmedCatch() : std::string();
    caller_handles_ = saved_armed;
    twin_returns_ = saved_twin_returns;
    in_function_ = saved_fn;
    return_type_ = std::move(saved_return);
    constructor_ = saved_ctor;
    pipelined_ = saved_pipe;
    pipe_type_ = saved_pipe_type;
    autonomous_ = saved_autonomous;
    // Its COMMIT ends its own transaction, not the caller's.
    if (autonomous)
        commits = saved_commits;
    frames_ = std::move(saved_frames);
    open_regions_ = saved_regions;
    RestoreGuards(std::move(saved_guards));
    bool out_result = out_function_ && !(autonomous && !HasOutParams(ri)) && !making_twin;
    out_function_ = saved_out;
    // Variables of enclosing blocks the routine names become parameters of
    // the same names (in/out for procedures), so its body reads them as is.
    // Those another body of its name takes come first, in the same order,
    // so every call passes them alike.
    std::vector<std::string> names = std::move(pre_captured);
    std::set<std::string> own;
    for (const auto& [name, type] : scopes_.back().vars)
        own.insert(name);
    for (const std::string& name : NamesCaptured(i, j, scopes_.size() - 1, own))
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    for (const std::string& name : names) {
        std::string type = CapturableType(name, scopes_.size() - 1);
        if (type.empty() || own.count(name))
            continue;
        ri.captured.push_back(name);
        params += std::string(params.empty() ? "" : ", ") + (function ? "" : "INOUT ") + QuotedName(name) + " " +
                  type + " DEFAULT NULL";
    }
    scopes_.pop_back();
    if (out_result) {
        // The server returns OUT parameters as a row: the result joins them.
        params += ", OUT \"RETURN$\" " + returns;
        returns.clear();
    }
    if (autonomous) {
        // j follows the routine's last ";": the caller's call stands on that line.
        AutonomousRoutine(at, qualified, ri, params, returns, out_result, Finish(o.s), LineOf(PrevSig(t_, j)));
        return j;
    }
    if (making_twin) {
        // The result comes after the function's own parameters, so it needs
        // a default when they end with one (the server refuses the form else).
        ddl.push_back(RoutineDdl("PROCEDURE", CommitTwinName(qualified),
                                 params + (params.empty() ? "" : ", ") + "INOUT \"RETURN$\" anyelement DEFAULT NULL",
                                 "",
                                 CommitTwinBody(Finish(o.s), twin_catch)));
        return j;
    }
    ddl.push_back(RoutineDdl(function ? "FUNCTION" : "PROCEDURE", qualified, params, returns, Finish(o.s)));
    if (twin_maker && !pipelined && !constructor && !HasOutParams(ri) &&
        (DoesWork(i, RoutineEnd(i)) || PassesOnFunctionResult(i, RoutineEnd(i))))
        AddCommitTwin(*twin_maker, at, qualified);
    return j;
}

void BodyTranslator::AutonomousRoutine(int at, const std::string& qualified, const RoutineInfo& ri,
                                       const std::string& params, const std::string& returns, bool out_result,
                                       const std::string& body, int end_line)
{
    if (!self_type_.empty())
        Restriction(at, "PRAGMA AUTONOMOUS_TRANSACTION in a method of an object type");
    std::vector<AutonomousArg> args;
    for (const Param& p : ri.params) {
        if (!IsScalarForAutonomous(p.oracle))
            Restriction(at, "parameter " + p.name + " of an autonomous transaction: only scalar types pass");
        AutonomousArg a;
        a.name = p.name;
        a.type = p.server;
        a.in = p.mode != "OUT";
        a.out = p.mode != "IN";
        args.push_back(a);
    }
    for (const std::string& name : ri.captured) {
        AutonomousArg a;
        a.name = name;
        for (auto sc = scopes_.rbegin(); sc != scopes_.rend() && a.type.empty(); ++sc) {
            auto v = sc->vars.find(name);
            if (v != sc->vars.end())
                a.type = v->second;
        }
        a.out = !ri.function;
        args.push_back(a);
    }
    if (ri.function && !IsScalarForAutonomous(ri.return_oracle))
        Restriction(at, "result of an autonomous function: only scalar types pass");
    std::string inner = AutonomousBodyName(qualified);
    std::string inner_params = params;
    if (ri.function && !out_result)
        inner_params += std::string(inner_params.empty() ? "" : ", ") + "INOUT \"RETURN$\" " + returns + " DEFAULT NULL";
    ddl.push_back(RoutineDdl("PROCEDURE", inner, inner_params, "", ri.function ? AutonomousFunctionBody(body) : body));
    ddl.push_back(RoutineDdl(ri.function ? "FUNCTION" : "PROCEDURE", qualified, params, out_result ? "" : returns,
                             AutonomousCallerBody(inner, args, ri.function, out_result, end_line, returns)));
}

int BodyTranslator::PackageSpecification(int at, PackageSpec& spec)
{
    int n = static_cast<int>(t_.size());
    spec_ = &spec;
    Out o;
    int i = at;
    while (i < n && !W(i, "END")) {
        if (W(i, "PROCEDURE") || W(i, "FUNCTION")) {
            spec.functions.insert(NameOf(t_[Next(i)]));
            BodyTranslator probe(t_, sql_, session_, ctx_);
            RoutineInfo ri;
            try {
                probe.Routine(i, "probe", &ri);
                spec.members.push_back({ri.name, HeaderOf(ri), LineOf(Next(i)), ColumnOf(Next(i))});
                spec.signatures[ri.name].push_back(ri.params);
            } catch (const Abort&) {
            }
            if (HasOutParams(ri))
                own_.out_functions[ri.name] = ri.params;
            i = Next(SkipTo(i, K::Semi));
            continue;
        }
        i = Declaration(i, o, true);
    }
    spec.variables.insert(own_.variables.begin(), own_.variables.end());
    spec.types.insert(own_.types.begin(), own_.types.end());
    spec.elements.insert(own_.elements.begin(), own_.elements.end());
    spec.assoc_keys.insert(own_.assoc_keys.begin(), own_.assoc_keys.end());
    spec.collection_vars.insert(own_.collection_vars.begin(), own_.collection_vars.end());
    spec.assoc_vars.insert(own_.assoc_vars.begin(), own_.assoc_vars.end());
    spec.cursors.insert(own_.cursors.begin(), own_.cursors.end());
    spec.limits.insert(own_.limits.begin(), own_.limits.end());
    spec.record_defaults.insert(own_.record_defaults.begin(), own_.record_defaults.end());
    spec.field_collections.insert(own_.field_collections.begin(), own_.field_collections.end());
    spec.out_functions.insert(own_.out_functions.begin(), own_.out_functions.end());
    spec.exceptions.insert(own_.exceptions.begin(), own_.exceptions.end());
    spec.exception_codes.insert(own_.exception_codes.begin(), own_.exception_codes.end());
    spec.constants.insert(own_.constants.begin(), own_.constants.end());
    spec.ranges.insert(own_.ranges.begin(), own_.ranges.end());
    spec.members.insert(spec.members.end(), own_.members.begin(), own_.members.end());
    // Initialiser of the specification's state, which the body's calls first.
    std::string body = "BEGIN " + o.s + " END";
    ddl.push_back(RoutineDdl("FUNCTION", MemberName(ctx_.owner, ctx_.package, "$SPEC$INIT"), "", "void", body));
    return i;
}

std::string BodyTranslator::KnowMember(int k)
{
    std::string name = NameOf(t_[Next(k)]);
    own_.functions.insert(name);
    scopes_.back().routines[name] = MemberName(ctx_.owner, ctx_.package, name);
    if (W(k, "FUNCTION"))
        scopes_.back().functions.insert(name);
    return name;
}

int BodyTranslator::PackageBody(int at, const PackageSpec& spec, std::vector<RoutineInfo>& members)
{
    int n = static_cast<int>(t_.size());
    spec_ = &spec;
    // Members are known before their bodies: they call one another.
    std::map<std::string, int> seen;
    for (int k = at; k < n; k = Next(k)) {
        if ((W(k, "PROCEDURE") || W(k, "FUNCTION")) && Next(k) < n) {
            std::string name = KnowMember(k);
            const bool first = ++seen[name] == 1;
            // A second declaration is the body of a forward one, or an
            // overload: its result decides whether the member's is known.
            if (first || (W(k, "FUNCTION") && scopes_.back().returns.count(name))) {
                BodyTranslator probe(t_, sql_, session_, ctx_);
                // The package's own types name its parameters' types.
                probe.spec_ = &spec;
                RoutineInfo ri;
                try {
                    probe.Routine(k, "probe", &ri);
                } catch (const Abort&) {
                }
                // What a member function gives picks the overload a call
                // of its result takes ("" when its declarations differ).
                auto& returns = scopes_.back().returns;
                if (first && W(k, "FUNCTION"))
                    returns[name] = ri.return_oracle;
                else if (!first && returns[name] != ri.return_oracle)
                    returns[name] = "";
                if (first) {
                    if (HasOutParams(ri))
                        own_.out_functions[name] = ri.params;
                    scopes_.back().params[name] = ri.params;
                }
            }
            if (!first)
                scopes_.back().params.erase(name);
        }
        if (t_[k].k == K::LParen)
            k = Match(t_, k);
    }
    Out init;
    init.Put("#variable_conflict use_column ");
    init.Put("BEGIN PERFORM " + MemberName(ctx_.owner, ctx_.package, "$SPEC$INIT") + "(); ");
    // A private subprogram is known from its first declaration on (its
    // body or a forward declaration); the specification's from the start.
    package_scope_ = scopes_.size() - 1;
    const std::map<std::string, int> starts = SectionRoutineStarts(at);
    for (int k = at; k < n && !W(k, "BEGIN") && !W(k, "END");) {
        int m = k;
        while (m < n && !W(m, "IS") && !W(m, "AS") && t_[m].k != K::Semi)
            m = t_[m].k == K::LParen ? Next(Match(t_, m)) : Next(m);
        if ((W(k, "PROCEDURE") || W(k, "FUNCTION")) && m < n && t_[m].k != K::Semi) {
            ++member_bodies_[NameOf(t_[Next(k)])];
            m = RoutineEnd(m);
        }
        while (m < n && t_[m].k != K::Semi)
            m = t_[m].k == K::LParen ? Next(Match(t_, m)) : Next(m);
        k = Next(m);
    }
    auto ahead = [&](int from) {
        later_members_.clear();
        for (const auto& [name, start] : starts)
            if (start > from && !spec.functions.count(name))
                later_members_.insert(name);
    };
    int i = at;
    bool bodies = false;
    while (i < n && !W(i, "BEGIN") && !W(i, "END")) {
        ahead(i);
        if (W(i, "PROCEDURE") || W(i, "FUNCTION")) {
            bodies = bodies || RoutineHasBody(i);
            std::string name = NameOf(t_[Next(i)]);
            RoutineInfo ri;
            int after = Routine(i, MemberName(ctx_.owner, ctx_.package, name), &ri);
            if (!(t_[SkipTo(i, K::Semi)].k == K::Semi && after == Next(SkipTo(i, K::Semi)) &&
                  !W(SkipTo(i, K::Semi) - 1, "END")))
                members.push_back(ri);
            i = after;
            continue;
        }
        if (bodies)
            ItemAfterBodies(i, true);
        i = Declaration(i, init, true);
    }
    later_members_.clear();
    int i_init = i;
    if (W(i, "BEGIN")) {
        // The initialisation section runs once per session, from $INIT.
        init.To(LineOf(i));
        scopes_.push_back(Scope{});
        std::string mark = NewMark();
        init.Put("DECLARE \"SQL$ROWCOUNT\" integer := 0; " + mark + " ");
        i = BlockRest(i, init, "");
        marks_[mark] = scopes_.back().extras;
        scopes_.pop_back();
        init.Put(" END");
    } else {
        init.Put(" END");
        MissingFinalSemicolon(i);
        i = Next(i);
        if (i < n && t_[i].k != K::Semi)
            i = Next(i);
        i = Next(i);
    }
    if (package_state)
        init.s.insert(init.s.find("BEGIN ") + 6, BodyStateStatement(ctx_.owner, ctx_.package));
    // Without variables, cursors, constants or an initialisation section
    // there is nothing to enter.
    if (!package_state && !W(i_init, "BEGIN") && spec.variables.empty() && own_.variables.empty())
        for (std::string& d : ddl)
            for (size_t at; (at = d.find(MemberEntryDeclaration(ctx_.owner, ctx_.package))) != std::string::npos;)
                d.erase(at, MemberEntryDeclaration(ctx_.owner, ctx_.package).size());
    ddl.push_back(RoutineDdl("FUNCTION", MemberName(ctx_.owner, ctx_.package, "$BODY$INIT"), "", "void", Finish(init.s)));
    PackageCursorOpeners(spec);
    return i;
}

bool BodyTranslator::ObjectTypeOf(const std::string& var, std::string& owner, std::string& type, PackageSpec& spec) const
{
    const Scope* sc = FindVar(var);
    if (!sc)
        return false;
    std::string server = sc->vars.at(var);
    // "T" or "O"."T", as TypeOf writes a named type.
    std::vector<std::string> parts;
    for (size_t p = 0; p < server.size();) {
        if (server[p] != '"')
            return false;
        size_t q = server.find('"', p + 1);
        if (q == std::string::npos)
            return false;
        parts.push_back(server.substr(p + 1, q - p - 1));
        p = q + 1;
        if (p < server.size() && server[p] != '.')
            return false;
        if (p < server.size())
            ++p;
    }
    if (parts.empty() || parts.size() > 2)
        return false;
    owner = parts.size() == 2 ? parts[0] : ctx_.owner;
    type = parts.back();
    return FindSpec(owner, type, spec) && (!spec.methods.empty() || (methods_optional_ && !spec.attributes.empty()));
}

int BodyTranslator::ObjectTypeSpecification(int open, PackageSpec& spec, std::string& attributes)
{
    int close = Match(t_, open);
    for (auto [b, e] : SplitCommas(t_, open + 1, close)) {
        std::vector<int> s = SigIndexes(t_, b, e);
        if (s.empty())
            Fail(b, "\n\n   <an identifier>");
        size_t k = 0;
        std::string kind;
        while (k < s.size() && (Is(t_, s[k], "MAP") || Is(t_, s[k], "ORDER") || Is(t_, s[k], "OVERRIDING") ||
                                Is(t_, s[k], "FINAL") || Is(t_, s[k], "INSTANTIABLE") || Is(t_, s[k], "NOT")))
            ++k;
        if (k < s.size() && (Is(t_, s[k], "MEMBER") || Is(t_, s[k], "STATIC") || Is(t_, s[k], "CONSTRUCTOR"))) {
            kind = Upper(t_[s[k]].text);
            if (k + 2 >= s.size() || !(Is(t_, s[k + 1], "FUNCTION") || Is(t_, s[k + 1], "PROCEDURE")))
                Fail(s[k + 1 < s.size() ? k + 1 : k], "\n\n   function procedure");
            spec.methods[NameOf(t_[s[k + 2]])] = kind;
            if (kind != "CONSTRUCTOR")
                spec.functions.insert(NameOf(t_[s[k + 2]]));
            continue;
        }
        std::string name = NameOf(t_[s[0]]);
        spec.attributes.push_back(name);
        attributes += (attributes.empty() ? "" : ", ") + QuotedName(name) + " " + TypeOf(s.size() > 1 ? s[1] : e, e);
    }
    return Next(close);
}

int BodyTranslator::ObjectTypeBody(int at, const PackageSpec& spec)
{
    int n = static_cast<int>(t_.size());
    spec_ = &spec;
    std::string self = QuotedName(ctx_.owner) + "." + QuotedName(ctx_.unit);
    int i = at;
    std::string order_kind, order_method;  // MAP or ORDER, and its function
    while (i < n && !W(i, "END")) {
        std::string ordering;
        while (W(i, "MAP") || W(i, "ORDER") || W(i, "OVERRIDING") || W(i, "FINAL") || W(i, "NOT") ||
               W(i, "INSTANTIABLE")) {
            if (W(i, "MAP") || W(i, "ORDER"))
                ordering = Upper(t_[i].text);
            i = Next(i);
        }
        if (!(W(i, "MEMBER") || W(i, "STATIC") || W(i, "CONSTRUCTOR")))
            Fail(i, "\n\n   member static constructor map order end");
        std::string kind = Upper(t_[i].text);
        int routine = Next(i);
        if (!(W(routine, "FUNCTION") || W(routine, "PROCEDURE")))
            Fail(routine, "\n\n   function procedure");
        std::string name = NameOf(t_[Next(routine)]);
        self_type_ = self;
        self_mode_ = kind;
        // A constructor is an overload of the type's own constructor.
        std::string qualified = kind == "CONSTRUCTOR" ? self : MemberName(ctx_.owner, ctx_.unit, name);
        RoutineInfo ri;
        i = Routine(routine, qualified, &ri);
        if (!ordering.empty() && kind == "MEMBER" && ri.function) {
            order_kind = ordering;
            order_method = name;
        }
        // SQL calls a member function as column.method(): by its own name.
        if (kind == "MEMBER" && ri.function)
            ddl.push_back("SELECT \"SYS\".plsql$method_route(" + Quote(ctx_.owner) + ", " + Quote(ctx_.unit) + ", " +
                          Quote(name) + ")");
        self_type_.clear();
        self_mode_.clear();
    }
    // Comparisons, ORDER BY, DISTINCT and GROUP BY of its values follow the
    // MAP or ORDER function; without one only equality is defined.
    ddl.push_back("SELECT \"SYS\".plsql$object_order(" + Quote(ctx_.owner) + ", " + Quote(ctx_.unit) + ", " +
                  (order_method.empty() ? "NULL" : Quote(order_method)) + ", " +
                  (order_kind.empty() ? "NULL" : Quote(order_kind)) + ")");
    return i;
}

}  // namespace sandbox::plsql
