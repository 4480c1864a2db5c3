// Slips in the frame of a compound statement or in a declaration that
// Oracle's parser gets past: it puts the word it expected (THEN, LOOP) where
// the token it met stands, lists the error and goes on, so the unit's later
// errors are listed too. What it cannot get past stops the parse.
#include <set>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

bool Name(const Tok& k) { return k.k == K::Ident || k.k == K::QIdent; }

bool Comparison(const Tok& k)
{
    static const std::set<std::string> ops = {"=", "<", ">", "<=", ">=", "<>", "!=", "~=", "^="};
    return k.k == K::Op && ops.count(k.text);
}

// Oracle's lists run on lines of at most this many characters.
std::string Wrapped(const std::vector<std::string>& items)
{
    std::string out = "\n\n  ", line = "  ";
    for (const std::string& item : items) {
        if (line.size() + 1 + item.size() > 64) {
            out += "\n  ";
            line = "  ";
        }
        out += " " + item;
        line += " " + item;
    }
    return out;
}

}  // namespace

bool BodyTranslator::OperandsMeet(int from, int k) const
{
    // Words that may follow an operand inside a condition or a loop's head.
    static const std::set<std::string> joins = {"AND", "OR", "NOT", "IS", "IN", "LIKE", "BETWEEN", "ESCAPE",
                                                "MOD", "REM", "THEN", "WHEN", "ELSE", "END", "DAY", "MONTH",
                                                "YEAR", "HOUR", "MINUTE", "SECOND", "TO", "MEMBER", "OF",
                                                "MULTISET", "SUBMULTISET", "LOOP", "REVERSE"};
    auto operand = [&](int q) {
        if (q < 0)
            return false;
        const Tok& x = t_[q];
        if (x.k == K::Ident)
            return !joins.count(Upper(x.text)) && !W(q, "CASE") && !W(q, "IF") && !W(q, "ELSIF") &&
                   !W(q, "WHILE") && !W(q, "EXISTS") && !W(q, "PRIOR");
        return x.k == K::Number || x.k == K::String || x.k == K::QIdent || x.k == K::RParen || x.k == K::Bind;
    };
    if (k <= from)
        return false;
    int p = PrevSig(t_, k);
    if (!operand(p) || MultisetWord(k))
        return false;
    // A bind can only start the next statement on a line of its own.
    if (t_[k].k == K::Bind)
        return LineOf(k) > LineOf(p);
    return (t_[k].k == K::Ident && !joins.count(Upper(t_[k].text))) || t_[k].k == K::QIdent;
}

std::string BodyTranslator::MissingWordList(int from, int at, const char* word, bool logical) const
{
    // The last operand decides what could have gone on: a name takes a
    // dot, a call, a link or an attribute.
    int last = PrevSig(t_, at);
    bool name = Name(t_[last]);
    bool compared = false;
    for (int k = from; k < at; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (W(k, "AND") || W(k, "OR"))
            compared = false;
        else if (Comparison(t_[k]))
            compared = true;
    }
    std::vector<std::string> items;
    if (name)
        items = {".", "(", "*", "@", "%", "&"};
    else if (t_[last].k == K::RParen)
        items = {".", "(", "*", "%", "&"};
    else
        items = {"*", "&"};
    std::string w = Lower(word);
    if (compared || !logical) {
        // After a comparison only arithmetic, AND and OR go on.
        for (const char* s : {"-", "+", "/", "at"})
            items.push_back(s);
        if (w < "mod")
            items.push_back(w);
        for (const char* s : {"mod", "remainder", "rem"})
            items.push_back(s);
        if (w > "mod")
            items.push_back(w);
        items.push_back("<an exponent (**)>");
        if (logical)
            items.insert(items.end(), {"and", "or"});
        items.insert(items.end(), {"||", "multiset"});
        return Wrapped(items);
    }
    for (const char* s : {"=", "-", "+", "<", "/", ">", "at", "in", "is"})
        items.push_back(s);
    if (w < "mod")
        items.push_back(w);
    for (const char* s : {"mod", "remainder", "not", "rem"})
        items.push_back(s);
    if (w > "mod")
        items.push_back(w);
    for (const char* s : {"<an exponent (**)>", "<>", "or", "!=", "or", "~=", ">=", "<=", "<>", "and", "or", "like",
                          "like2", "like4", "likec", "between", "||", "multiset", "member", "submultiset"})
        items.push_back(s);
    return Wrapped(items);
}

int BodyTranslator::SubstituteWord(int at, const char* word, const std::string& expecting)
{
    // A frame's head is read more than once (armed tests, guards): the
    // error is listed once.
    if (substituted_.insert(at).second) {
        std::string symbol = Symbol(t_, at);
        Note(at, 103, "PLS-00103: Encountered the symbol \"" + symbol + "\" when expecting one of the following:" +
                          expecting + "\nThe symbol \"" + word + "\" was substituted for \"" + symbol +
                          "\" to continue.");
    }
    return at;
}

int BodyTranslator::AfterWord(int w) const { return substituted_.count(w) ? w : Next(w); }

bool BodyTranslator::ReservedWord(int i) const
{
    // PL/SQL's reserved words: none names a variable, constant, cursor or
    // type unless it is quoted.
    static const std::set<std::string> reserved = {
        "ALL",      "ALTER",  "AND",       "ANY",      "AS",       "ASC",    "AT",       "BEGIN",    "BETWEEN",
        "BY",       "CASE",   "CHECK",     "CLUSTER",  "CLUSTERS", "COLAUTH", "COLUMNS", "COMPRESS", "CONNECT",
        "CRASH",    "CREATE", "DECLARE",   "DEFAULT",  "DESC",     "DISTINCT", "DROP",   "ELSE",     "END",
        "EXCEPTION", "EXCLUSIVE", "FETCH", "FOR",      "FROM",     "GOTO",   "GRANT",    "GROUP",    "HAVING",
        "IDENTIFIED", "IF",   "IN",        "INDEX",    "INDEXES",  "INSERT", "INTERSECT", "INTO",    "IS",
        "LIKE",     "LOCK",   "MINUS",     "MODE",     "NOCOMPRESS", "NOT",  "NOWAIT",   "NULL",     "OF",
        "ON",       "OPTION", "OR",        "ORDER",    "OVERLAPS", "PUBLIC", "RESOURCE", "REVOKE",   "SELECT",
        "SHARE",    "SIZE",   "SQL",       "START",    "TABAUTH",  "TABLE",  "THEN",     "TO",       "UNION",
        "UNIQUE",   "UPDATE", "VALUES",    "VIEW",     "VIEWS",    "WHEN",   "WHERE",    "WITH"};
    return i < static_cast<int>(t_.size()) && t_[i].k == K::Ident && reserved.count(Upper(t_[i].text));
}

int BodyTranslator::DeclarationSlip(int j, int semi)
{
    // Words that go on a declaration after its type.
    static const std::set<std::string> goes_on = {"NOT", "NULL", "DEFAULT", "RANGE", "CHARACTER", "SET", "CHAR",
                                                  "BYTE", "WITH", "TIME", "ZONE", "LOCAL", "TO", "MONTH",
                                                  "SECOND", "DAY", "YEAR", "PRECISION", "VARYING", "INDEX", "BY",
                                                  "OF", "TABLE", "ROWTYPE", "TYPE"};
    // judgment: after a type's name Oracle's list is taken to be the one
    // it prints for `n NUMBER = 0;`; after a ")" without the name's part.
    auto expecting = [&](int at) {
        return Name(t_[PrevSig(t_, at)]) ? "\n\n   := . ( @ % ; not null range default character"
                                         : "\n\n   := ; not null range default character";
    };
    for (int k = Next(j); k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if ((t_[k].k == K::Op && t_[k].text == ":=") || W(k, "DEFAULT"))
            return DefaultRunsOn(k, semi);
        int p = PrevSig(t_, k);
        // `=` written for `:=`: Oracle names it and goes on after the ";".
        if (t_[k].k == K::Op && t_[k].text == "=" && (Name(t_[p]) || t_[p].k == K::RParen)) {
            Note(k, 103, "PLS-00103: Encountered the symbol \"=\" when expecting one of the following:" +
                             std::string(expecting(k)));
            return k;
        }
        // The next declaration on a line of its own: ";" is put before it.
        if (Name(t_[k]) && LineOf(k) > LineOf(p) && (Name(t_[p]) || t_[p].k == K::RParen) &&
            !(t_[k].k == K::Ident && goes_on.count(Upper(t_[k].text)))) {
            std::string symbol = Symbol(t_, k);
            Note(k, 103, "PLS-00103: Encountered the symbol \"" + symbol + "\" when expecting one of the following:" +
                             expecting(k) + "\nThe symbol \";\" was substituted for \"" + symbol + "\" to continue.");
            return k;
        }
    }
    return -1;
}

int BodyTranslator::DefaultRunsOn(int assign, int semi)
{
    static const std::set<std::string> operator_words = {
        "AND", "OR", "NOT", "IS", "IN", "LIKE", "LIKE2", "LIKE4", "LIKEC", "BETWEEN", "MOD", "REM", "REMAINDER",
        "MULTISET", "MEMBER", "SUBMULTISET", "ESCAPE", "AT", "DAY", "YEAR", "NULL", "WHEN", "THEN", "ELSE", "END"};
    auto word = [&](int q) { return t_[q].k == K::Ident && operator_words.count(Upper(t_[q].text)); };
    int cases = 0;
    for (int k = Next(assign); k < semi; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (W(k, "CASE"))
            ++cases;
        else if (W(k, "END") && cases > 0)
            --cases;
        int p = PrevSig(t_, k), n = Next(k);
        // The value is complete and the next line starts the next
        // declaration (`v VARCHAR2(10) := 'x'` then `n NUMBER;`).
        bool complete = (Name(t_[p]) && !word(p)) || t_[p].k == K::String || t_[p].k == K::Number ||
                        t_[p].k == K::RParen;
        if (cases == 0 && Name(t_[k]) && !word(k) && LineOf(k) > LineOf(p) && complete && n < semi &&
            Name(t_[n])) {
            MissingSemicolon(k, p, false);
            return k;
        }
    }
    return -1;
}

int BodyTranslator::NameAfterCall(int i, int semi) const
{
    // Words that start statements of their own, or go on with one.
    static const std::set<std::string> words = {"BEGIN", "DECLARE", "IF",   "ELSIF", "ELSE",    "LOOP",
                                                "WHILE", "EXCEPTION", "RAISE", "RETURN", "EXIT", "CONTINUE",
                                                "FOR",   "OPEN",  "FETCH", "CLOSE", "COMMIT", "ROLLBACK",
                                                "NULL",  "END",   "SET",   "PRAGMA", "WHEN", "SAVEPOINT"};
    if (t_[i].k != K::Ident || words.count(Upper(t_[i].text)))
        return -1;
    int last = CalledNameEnd(i, semi), n = Next(last);
    if (n < semi && Name(t_[n]) && LineOf(n) == LineOf(last) &&
        !(t_[n].k == K::Ident && words.count(Upper(t_[n].text))))
        return n;
    return -1;
}

int BodyTranslator::CalledNameEnd(int i, int semi) const
{
    int last = i;
    for (;;) {
        int n = Next(last);
        if (n >= semi)
            return last;
        if (t_[n].k == K::LParen) {
            last = Match(t_, n);
            continue;
        }
        bool joins = t_[n].k == K::Dot || (t_[n].k == K::Op && (t_[n].text == "%" || t_[n].text == "@"));
        if (!joins || Next(n) >= semi || !Name(t_[Next(n)]))
            return last;
        last = Next(n);
    }
}

int BodyTranslator::UnclosedCall(int i)
{
    int n = static_cast<int>(t_.size());
    static const std::set<std::string> words = {
        "IF",     "CASE",  "LOOP",   "WHILE", "FOR",    "FORALL", "BEGIN",   "DECLARE", "SELECT", "INSERT",
        "UPDATE", "DELETE", "MERGE", "WITH",  "LOCK",   "EXECUTE", "OPEN",   "FETCH",   "CLOSE",  "RAISE",
        "RETURN", "EXIT",  "CONTINUE", "GOTO", "NULL",  "COMMIT", "ROLLBACK", "SAVEPOINT", "PIPE", "SET",
        "PRAGMA", "END",   "ELSIF",  "ELSE",  "WHEN",   "EXCEPTION"};
    if (i >= n || (t_[i].k != K::Ident && t_[i].k != K::QIdent) ||
        (t_[i].k == K::Ident && words.count(Upper(t_[i].text))))
        return -1;
    int depth = 0, k = i;
    for (; k < n && t_[k].k != K::Semi; k = Next(k)) {
        if (t_[k].k == K::LParen)
            ++depth;
        else if (t_[k].k == K::RParen)
            --depth;
    }
    if (k >= n || depth != 1)
        return -1;
    // One ")" missing after an operand. What goes on an operand depends on
    // what it is: a name takes a part, a call, a link or an attribute, a
    // call's ")" all but the link, a literal none of them.
    const Tok& last = t_[PrevSig(t_, k)];
    std::vector<std::string> items;
    if (Name(last))
        items = {".", "(", ")", ",", "*", "@", "%", "&"};
    else if (last.k == K::RParen)
        items = {".", "(", ")", ",", "*", "%", "&"};
    else if (last.k == K::String || last.k == K::Number)
        items = {")", ",", "*", "&"};
    else
        return -1;
    for (const char* s : {"|",  "=",  "-",  "+",   "<",  "/",  ">",  "at", "in", "is", "mod", "remainder",
                          "not", "range", "rem", "=>", "..", "<an exponent (**)>", "<>", "or", "!=", "or", "~=",
                          ">=", "<=", "<>", "and", "or", "like", "like2", "like4", "likec", "between", "||",
                          "multiset", "member", "submultiset"})
        items.push_back(s);
    Note(k, 103, "PLS-00103: Encountered the symbol \";\" when expecting one of the following:" + Wrapped(items) +
                     "\nThe symbol \")\" was substituted for \";\" to continue.");
    return k;
}

std::string BodyTranslator::DeclarationStartList(int i) const
{
    // Right after a subprogram's IS its body may also be external.
    int p = PrevSig(t_, i);
    bool after_is = p >= 0 && (W(p, "IS") || W(p, "AS"));
    return std::string("\n\n   begin function pragma procedure subtype type <an identifier>\n"
                       "   <a double-quoted delimited-identifier> current cursor delete\n   exists prior") +
           (after_is ? " external language" : "");
}

int BodyTranslator::EndLabel(int i, std::string& label)
{
    int n = static_cast<int>(t_.size());
    // judgment: a label stands where a name does, so Oracle is taken to
    // list what it lists for a name there.
    const char* expecting = "\n\n   ; <an identifier> <a double-quoted delimited-identifier>\n"
                            "   current delete exists prior";
    if (i < n && Name(t_[i]) && ReservedWord(i)) {
        std::string symbol = Symbol(t_, i);
        Note(i, 103, "PLS-00103: Encountered the symbol \"" + symbol + "\" when expecting one of the following:" +
                         expecting + "\nThe symbol \";\" was substituted for \"" + symbol + "\" to continue.");
        return i;
    }
    if (i < n && Name(t_[i])) {
        label = " " + QuotedName(NameOf(t_[i]));
        i = Next(i);
    }
    if (i >= n || t_[i].k != K::Semi)
        Fail(i, "\n\n   ;");
    return Next(i);
}

bool BodyTranslator::BeginMissing(int i)
{
    // Reserved words that start a statement and no declaration. Other
    // statements start with a name, which a declaration may too: where
    // they fail is another matter.
    static const std::set<std::string> statement_words = {"IF",     "NULL", "FOR",   "SELECT", "INSERT", "UPDATE",
                                                          "GOTO",   "LOCK", "CASE",  "FETCH",  "DECLARE"};
    if (i >= static_cast<int>(t_.size()) || t_[i].k != K::Ident || !statement_words.count(Upper(t_[i].text)))
        return false;
    SubstituteWord(i, "begin", DeclarationStartList(i));
    return true;
}

void BodyTranslator::TextAfterUnit(int i)
{
    // A script that forgot the "/" after the unit: its next statement is
    // the unit's text to Oracle, where only the end may follow the END.
    if (i < static_cast<int>(t_.size()))
        Refuse(i, 103, "PLS-00103: Encountered the symbol \"" + Symbol(t_, i) + "\"");
}

void BodyTranslator::TextAfterEnd(int end)
{
    int n = static_cast<int>(t_.size());
    if (end >= n || !W(end, "END"))
        return;
    int k = Next(end);
    if (k < n && Name(t_[k]))
        k = Next(k);
    if (k < n && t_[k].k == K::Semi)
        TextAfterUnit(Next(k));
}

}  // namespace sandbox::plsql
