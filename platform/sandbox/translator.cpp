#include "sandbox/translator.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <unordered_set>

#include "sandbox/column_rule_calls.h"
#include "sandbox/constructor_text.h"
#include "sandbox/check_constraints.h"
#include "sandbox/cursor_expressions.h"
#include "sandbox/float_conditions.h"
#include "sandbox/select_item_lengths.h"
#include "sandbox/sys_collection_types.h"
#include "sandbox/ddl_storage.h"
#include "sandbox/drop_column.h"
#include "sandbox/explain_statement.h"
#include "sandbox/table_collections.h"
#include "sandbox/hierarchical_query.h"
#include "sandbox/ddl_table_kinds.h"
#include "sandbox/directory_grants.h"
#include "sandbox/index_constraint_ddl.h"
#include "sandbox/insert_all.h"
#include "sandbox/ctas_tables.h"
#include "sandbox/interval_literals.h"
#include "sandbox/length_semantics.h"
#include "sandbox/merge_statement.h"
#include "sandbox/method_chains.h"
#include "sandbox/object_null_tests.h"
#include "sandbox/multiset_operators.h"
#include "sandbox/natural_join.h"
#include "sandbox/object_tables.h"
#include "sandbox/partition_ddl.h"
#include "sandbox/grouping_order.h"
#include "sandbox/pivot.h"
#include "sandbox/plsql_arg_conversions.h"
#include "sandbox/plsql_bare_calls.h"
#include "sandbox/plsql_labels.h"
#include "sandbox/plsql_names.h"
#include "sandbox/plsql_settings.h"
#include "sandbox/plsql_spec_registry.h"
#include "sandbox/plsql_sql_calls.h"
#include "sandbox/plsql_translator.h"
#include "sandbox/query_outline.h"
#include "sandbox/account_ddl.h"
#include "sandbox/system_session.h"
#include "sandbox/db_link_names.h"
#include "sandbox/mview_ddl.h"
#include "sandbox/name_cut.h"
#include "sandbox/schema_collection_types.h"
#include "sandbox/schema_objects.h"
#include "sandbox/sql_tokens.h"
#include "sandbox/text_case.h"
#include "sandbox/type_ddl.h"
#include "sandbox/view_restriction.h"

namespace sandbox {

namespace {

using namespace tok;

// ---------------------------------------------------------------- vocabulary

const std::unordered_set<std::string>& Keywords()
{
    static const std::unordered_set<std::string> k = {
        "ACCESS", "ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "BETWEEN", "BY", "CASE", "CHECK",
        "COLUMN", "COMMENT", "CONNECT", "CREATE", "CURRENT", "DEFAULT", "DELETE", "DESC", "DISTINCT",
        "DROP", "ELSE", "END", "EXCLUSIVE", "EXISTS", "FOR", "FROM", "GRANT", "GROUP", "HAVING", "IN",
        "INDEX", "INSERT", "INTERSECT", "INTO", "IS", "LIKE", "LOCK", "MODE", "NOT", "NOWAIT", "NULL",
        "OF", "ON", "OPTION", "OR", "ORDER", "PRIOR", "PUBLIC", "RENAME", "REVOKE", "ROW", "ROWS",
        "SELECT", "SET", "SHARE", "START", "TABLE", "THEN", "TO", "TRIGGER", "UNION", "UNIQUE",
        "UPDATE", "VALUES", "VIEW", "WHEN", "WHERE", "WITH", "JOIN", "INNER", "LEFT", "RIGHT", "FULL",
        "OUTER", "CROSS", "NATURAL", "USING", "CONSTRAINT", "PRIMARY", "FOREIGN", "REFERENCES",
        "CASCADE", "RETURNING", "TRUE", "FALSE", "SEQUENCE", "INCREMENT", "NULLS", "OVER", "PARTITION",
        "INTERVAL", "ESCAPE", "MERGE", "MATCHED", "TRUNCATE", "COMMIT", "ROLLBACK", "SAVEPOINT",
        "BEGIN", "DECLARE", "TEMPORARY", "GLOBAL", "EXCEPT", "MAXVALUE", "MINVALUE", "CYCLE", "CACHE",
        "PRESERVE", "DEFERRABLE", "INITIALLY", "DEFERRED", "IMMEDIATE", "LEADING", "TRAILING", "BOTH",
        "FETCH", "WITHIN", "RESTRICT", "SOME", "COLLATE", "LATERAL", "RECURSIVE", "UNBOUNDED",
        "PRECEDING", "FOLLOWING"};
    return k;
}

const std::unordered_set<std::string>& Functions()
{
    static const std::unordered_set<std::string> f = {
        "ABS", "ACOS", "ADD_MONTHS", "ASCII", "ASIN", "ATAN", "ATAN2", "AVG", "BITAND", "CAST",
        "CEIL", "CHR", "COALESCE", "CONCAT", "COS", "COSH", "COUNT", "CUME_DIST", "DENSE_RANK", "EXP",
        "EXTRACT", "FIRST_VALUE", "FLOOR", "GREATEST", "INITCAP", "INSTR", "LAG", "LAST_DAY",
        "LAST_VALUE", "LEAD", "LEAST", "LENGTH", "LENGTHB", "LISTAGG", "LN", "LOG", "LOWER", "LPAD",
        "LTRIM", "MAX", "MEDIAN", "MIN", "MOD", "MONTHS_BETWEEN", "NEXT_DAY", "NULLIF", "NVL2",
        "POWER", "RANK", "REGEXP_COUNT", "REGEXP_INSTR", "REGEXP_LIKE", "REGEXP_REPLACE",
        "REGEXP_SUBSTR", "REPLACE", "ROUND", "ROW_NUMBER", "RPAD", "RTRIM", "SIGN", "SIN", "SINH",
        "SQRT", "STDDEV", "SUBSTR", "SUBSTRB", "SUM", "TAN", "TANH", "TO_CHAR", "TO_DATE",
        "TO_NUMBER", "TO_TIMESTAMP", "TRANSLATE", "TRIM", "TRUNC", "UPPER", "VARIANCE", "NTILE",
        "PERCENT_RANK", "LNNVL", "NANVL", "REMAINDER", "SOUNDEX", "WIDTH_BUCKET", "DUMP", "VSIZE", "NLSSORT", "STRING_AGG", "ARRAY_AGG",
        "SYS_CONTEXT", "NTH_VALUE", "PERCENTILE_CONT", "PERCENTILE_DISC", "CORR", "COVAR_POP", "COVAR_SAMP",
        "REGR_SLOPE", "REGR_INTERCEPT", "REGR_COUNT", "REGR_R2", "REGR_AVGX", "REGR_AVGY", "REGR_SXX", "REGR_SYY",
        "REGR_SXY", "STDDEV_POP", "STDDEV_SAMP", "VAR_POP", "VAR_SAMP", "NUMTODSINTERVAL", "NUMTOYMINTERVAL",
        "TO_DSINTERVAL", "TO_YMINTERVAL"};
    return f;
}

const std::unordered_set<std::string>& Packages()
{
    static const std::unordered_set<std::string> p = {"DBMS_OUTPUT", "DBMS_PIPE", "DBMS_ALERT", "DBMS_UTILITY", "DBMS_LOCK",
                                            "DBMS_RANDOM", "DBMS_ASSERT", "DBMS_METADATA", "DBMS_XPLAN", "DBMS_SYSTEM", "DBMS_MONITOR", "DBMS_SESSION", "UTL_FILE", "PLVSTR",
                                            "PLVDATE", "PLVCHR", "PLUNIT", "DBMS_MVIEW", "DBMS_SNAPSHOT",
                                            "DBMS_STATS", "DBMS_APPLICATION_INFO"};
    return p;
}

// ---------------------------------------------------------------- the emitter

// The trigonometric functions: NUMBERs of NUMBERs, where the server's give
// double precision (the text of a BINARY_DOUBLE).
bool TrigFunction(std::string_view uv)
{
    static const std::unordered_set<std::string_view> f = {"COS",  "SIN",  "TAN",  "ACOS", "ASIN",
                                                      "ATAN", "ATAN2", "COSH", "SINH", "TANH"};
    return f.count(uv) > 0;
}

// Whether a quoted literal reads as a date: day, month and year (digits or a
// month name) apart by - / . or blanks, perhaps with a time after them.
bool LooksLikeDate(const std::string& quoted)
{
    if (quoted.size() < 2)
        return false;
    std::string v = quoted.substr(1, quoted.size() - 2);
    int parts = 0, digits = 0;
    bool in_part = false;
    for (char c : v) {
        bool word = std::isalnum(static_cast<unsigned char>(c)) != 0;
        if (!word && c != '-' && c != '/' && c != '.' && c != ' ' && c != ':')
            return false;
        if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        if (word && !in_part)
            ++parts;
        in_part = word;
    }
    return parts >= 3 && digits >= 2 && std::isdigit(static_cast<unsigned char>(v[0]));
}

// Whether a TIMESTAMP literal ('1999-01-15 8:00:00 -8:00', '... US/Pacific')
// names a zone after its time.
bool LiteralHasZone(const std::string& quoted)
{
    if (quoted.size() < 2 || quoted[0] != '\'')
        return false;
    std::string v = quoted.substr(1, quoted.size() - 2);
    size_t i = v.find_first_not_of(' ');
    if (i == std::string::npos)
        return false;
    i = v.find(' ', i);  // the end of the date
    if (i == std::string::npos)
        return false;
    i = v.find_first_not_of(' ', i);
    if (i == std::string::npos)
        return false;
    i = v.find_first_not_of("0123456789:.", i);  // the end of the time
    return i != std::string::npos && v.find_first_not_of(' ', i) != std::string::npos;
}

class Emitter {
public:
    Emitter(Translation& t, const std::set<int>& into_binds) : t_(t), skip_(into_binds) {}

    void Emit(const Toks& t) { EmitRange(t, 0, static_cast<int>(t.size())); }
    // One SQL statement: every NEXTVAL and CURRVAL of a sequence whose NEXTVAL
    // it names gives the row's one new value, as Oracle increments a
    // sequence once per row however often the row names it.
    void OneNextvalPerRow(const Toks& t)
    {
        for (int i = 0; i < static_cast<int>(t.size()); ++i) {
            if (!Is(t, i, "NEXTVAL"))
                continue;
            int dot = PrevSig(t, i), seq = PrevSig(t, dot);
            if (dot < 0 || t[dot].k != K::Dot || seq < 0 || !IsNameTok(t[seq]))
                continue;
            int dot2 = PrevSig(t, seq), owner = PrevSig(t, dot2);
            std::string name = "\"" + NameOf(t[seq]) + "\"";
            if (dot2 >= 0 && t[dot2].k == K::Dot && owner >= 0 && IsNameTok(t[owner]))
                name = "\"" + NameOf(t[owner]) + "\"." + name;
            per_row_[SqlLiteral(name)] = false;
        }
    }
    // The session's user: user.function(...) names a function of that schema.
    void SetUser(const std::string& user) { user_ = Upper(user); }
    // The session the statement is translated for: its catalog answers.
    void SetSession(const SessionState* session) { session_ = session; }

    void Put(const std::string& text, int pos)
    {
        if (pos >= 0)
            t_.anchors.push_back({static_cast<int>(t_.text.size()), pos});
        t_.text += text;
    }

    void EmitRange(const Toks& t, int b, int e)
    {
        for (int i = b; i < e; ++i)
            i = EmitOne(t, i, e);
    }

private:
    // Emits t[i] (and what belongs to it); returns the last index consumed.
    int EmitOne(const Toks& t, int i, int e)
    {
        const Tok& k = t[i];
        switch (k.k) {
        case K::String: {
            // Beside || the literal is text: left untyped the server would
            // read it as a number when the other side is one. Beside + - * /
            // it is text as well, which the personality converts to a NUMBER
            // as Oracle does; untyped, '1.5' + 1 would be read as an integer.
            auto op_is = [&](int j, bool arithmetic) {
                if (j < 0 || j >= static_cast<int>(t.size()) || t[j].k != K::Op)
                    return false;
                const std::string& o = t[j].text;
                return o == "||" || (arithmetic && (o == "+" || o == "-" || o == "*" || o == "/"));
            };
            int before = PrevSig(t, i);
            bool typed_literal = Is(t, before, "DATE") || Is(t, before, "TIMESTAMP") || Is(t, before, "INTERVAL");
            // A DATE, TIMESTAMP or INTERVAL literal keeps its type beside ||
            // too: joined, it reads in the session's NLS format, as Oracle's.
            bool typed = !typed_literal && (op_is(before, true) || op_is(NextSig(t, i), true));
            // A date written as a string and compared is read as Oracle reads
            // it (the session's NLS_DATE_FORMAT, RR years): typed as text, the
            // personality's comparison converts it; untyped, the server's own
            // date input would.
            auto compares = [&](int j) {
                if (j < 0 || j >= static_cast<int>(t.size()))
                    return false;
                if (Is(t, j, "BETWEEN") || Is(t, j, "AND"))
                    return j == before;
                static const std::set<std::string> cmp = {"=", "<>", "!=", "^=", "<", "<=", ">", ">="};
                return t[j].k == K::Op && cmp.count(t[j].text) > 0;
            };
            if (!typed && !typed_literal && (compares(before) || compares(NextSig(t, i)) || InList(t, before)) &&
                LooksLikeDate(k.text))
                typed = true;
            Put((k.text == "''" ? "NULL" : k.text) + (typed ? "::text " : ""), k.pos);
            return i;
        }
        case K::Bind:
            if (skip_.count(i))
                return i;
            t_.binds.push_back(k.text);
            if (StandsCompared(t, i))
                t_.compared_binds.push_back(static_cast<int>(t_.binds.size()));
            Put("$" + std::to_string(t_.binds.size()) + (BesideIntegerArithmetic(t, i) ? "::numeric" : ""), k.pos);
            return i;
        case K::Op:
            if (k.text == "||")
                Put("OPERATOR(\"SYS\".||)", k.pos);
            else if (k.text == "^=" || k.text == "!=")
                Put("<>", k.pos);
            else
                Put(k.text, k.pos);
            return i;
        case K::Ident:
            return EmitIdent(t, i, e);
        case K::Number:
            if (const char last = k.text.back(); last == 'd' || last == 'D' || last == 'f' || last == 'F') {
                // Read by the binary type itself: the nearest double (or float).
                const bool single = last == 'f' || last == 'F';
                Put("CAST('" + k.text.substr(0, k.text.size() - 1) + "' AS " + (single ? "float4" : "float8") + ")",
                    k.pos);
                return i;
            }
            Put(numeric_literals_.count(i) ? "CAST(" + k.text + " AS numeric)" : k.text, k.pos);
            return i;
        case K::LParen:
            if (int close = Match(t, i); !user_.empty() && close < e && CallsUnits()) {
                // A stored unit's call: its arguments take the parameters' types.
                std::vector<plsql::CallArg> args;
                std::vector<std::string> helpers;
                if (plsql::SqlCallConversions(t, i, close, user_, args, helpers)) {
                    Put("(", k.pos);
                    for (size_t a = 0; a < args.size(); ++a) {
                        Put(a ? "," : "", -1);
                        EmitRange(t, args[a].b, args[a].value);
                        Put(helpers[a].empty() ? "" : helpers[a] + "(", -1);
                        EmitRange(t, args[a].value, args[a].e);
                        Put(helpers[a].empty() ? "" : ")", -1);
                    }
                    Put(")", t[close].pos);
                    return close;
                }
            }
            Put(k.text, k.pos);
            return i;
        default:
            Put(k.text, k.pos);
            return i;
        }
    }

    // Statements whose calls of stored units convert their arguments.
    bool CallsUnits() const
    {
        return t_.type == StatementType::Select || t_.type == StatementType::Insert ||
               t_.type == StatementType::Update || t_.type == StatementType::Delete ||
               t_.type == StatementType::Call;
    }

    // Whether the token after `before` is an item of an IN (...) list.
    static bool InList(const Toks& t, int before)
    {
        if (before < 0 || (t[before].k != K::LParen && t[before].k != K::Comma))
            return false;
        int depth = 0;
        for (int j = before; j >= 0; --j) {
            if (t[j].k == K::RParen)
                ++depth;
            else if (t[j].k == K::LParen && depth-- == 0)
                return Is(t, PrevSig(t, j), "IN");
        }
        return false;
    }

    // Whether the "=" at `eq` assigns a column of UPDATE ... SET rather than
    // compares: SET comes before it at its depth, and no condition word.
    static bool AssignedBySet(const Toks& t, int eq)
    {
        static const char* const conditions[] = {"WHERE", "AND", "OR", "NOT", "ON", "WHEN", "THEN", "ELSE",
                                                 "HAVING", "SELECT", "CASE", "BY", "START", "CONNECT"};
        int depth = 0;
        for (int j = eq - 1; j >= 0; --j) {
            if (t[j].k == K::RParen) {
                ++depth;
            } else if (t[j].k == K::LParen) {
                if (depth-- == 0)
                    return false;
            } else if (depth == 0 && t[j].k == K::Raw) {
                // a rewrite's own words (MERGE's "THEN UPDATE SET ")
                std::string raw = Upper(t[j].text);
                raw.erase(raw.find_last_not_of(" \t\n") + 1);
                if (raw == "SET" || (raw.size() > 3 && raw.compare(raw.size() - 4, 4, " SET") == 0))
                    return true;
            } else if (depth == 0 && t[j].k == K::Ident) {
                if (Is(t, j, "SET"))
                    return true;
                for (const char* w : conditions)
                    if (Is(t, j, w))
                        return false;
            }
        }
        return false;
    }

    // The bind at i is a whole side of a comparison (or an item of an IN
    // list): a string bound there is a VARCHAR2, which compares with a CHAR
    // column non-padded, where the server would read it as the column's type.
    static bool StandsCompared(const Toks& t, int i)
    {
        static const std::set<std::string> cmp = {"=", "<>", "!=", "^=", "<", "<=", ">", ">="};
        static const std::set<std::string> joins = {"+", "-", "*", "/", "||", "**"};
        const int p = PrevSig(t, i), n = NextSig(t, i);
        const bool p_cmp = p >= 0 && t[p].k == K::Op && cmp.count(t[p].text);
        const bool n_cmp = n < static_cast<int>(t.size()) && t[n].k == K::Op && cmp.count(t[n].text);
        const bool p_join = p >= 0 && ((t[p].k == K::Op && joins.count(t[p].text)) || t[p].k == K::Dot);
        const bool n_join = n < static_cast<int>(t.size()) &&
                            ((t[n].k == K::Op && joins.count(t[n].text)) || t[n].k == K::Dot ||
                             t[n].k == K::LParen);
        if (n_join || p_join || (p_cmp && t[p].text == "=" && AssignedBySet(t, p)))
            return false;
        return p_cmp || n_cmp ||
               (InList(t, p) && n < static_cast<int>(t.size()) && (t[n].k == K::Comma || t[n].k == K::RParen));
    }

    // :x + 1: the server would type the bind after the integer and refuse
    // '1.5'; Oracle reads it as a NUMBER.
    static bool BesideIntegerArithmetic(const Toks& t, int i)
    {
        auto integer_across = [&](int op, bool forward) {
            if (op < 0 || op >= static_cast<int>(t.size()) || t[op].k != K::Op)
                return false;
            const std::string& o = t[op].text;
            if (o != "+" && o != "-" && o != "*" && o != "/")
                return false;
            int other = forward ? NextSig(t, op) : PrevSig(t, op);
            return other >= 0 && other < static_cast<int>(t.size()) && t[other].k == K::Number &&
                   t[other].text.find_first_of(".eE") == std::string::npos;
        };
        return integer_across(PrevSig(t, i), false) || integer_across(NextSig(t, i), true);
    }

    // Whether `schema.name(` at `i` names a table or view followed by its
    // column list (CREATE TABLE, INSERT INTO, REFERENCES, CREATE INDEX ... ON)
    // rather than calling another schema's function.
    static bool NamesTableWithColumns(const Toks& t, int i)
    {
        const int p = PrevSig(t, i);
        if (p < 0)
            return false;
        if (Is(t, p, "TABLE") || Is(t, p, "REFERENCES") || Is(t, p, "VIEW"))
            return true;
        const int first = Sig(t.front()) ? 0 : NextSig(t, 0);
        if (Is(t, p, "INTO"))
            return Is(t, first, "INSERT") || Is(t, first, "MERGE");
        if (Is(t, p, "ON") && Is(t, first, "CREATE")) {
            int q = PrevSig(t, p);  // the index's name, perhaps schema-qualified
            if (q >= 2 && t[PrevSig(t, q)].k == K::Dot)
                q = PrevSig(t, PrevSig(t, q));
            return q >= 0 && Is(t, PrevSig(t, q), "INDEX");
        }
        return false;
    }

    // Whether the name at `i` (before a dot) is a FROM item's name or alias:
    // the statement has it elsewhere, not as a qualifier.
    static bool NamesFromItem(const Toks& t, int i)
    {
        const std::string name = NameOf(t[i]);
        for (int q = 0; q < static_cast<int>(t.size()); ++q)
            if (q != i && (t[q].k == K::Ident || t[q].k == K::QIdent) && NameOf(t[q]) == name &&
                !(NextSig(t, q) < static_cast<int>(t.size()) && t[NextSig(t, q)].k == K::Dot))
                return true;
        return false;
    }

    // Whether the name at `i` stands for a table of a FROM list (FROM a.b,
    // JOIN a.b, FROM x, a.b): a.b there is never a package's function, so
    // no unit is asked for.
    static bool IsTableReference(const Toks& t, int i)
    {
        int p = PrevSig(t, i);
        if (p < 0)
            return false;
        if (Is(t, p, "FROM") || Is(t, p, "JOIN"))
            return true;
        // The join an outer join's (+) became.
        if (t[p].k == K::Raw) {
            std::string text = Upper(t[p].text);
            text.erase(text.find_last_not_of(' ') + 1);
            return text.size() >= 4 && text.compare(text.size() - 4, 4, "JOIN") == 0;
        }
        if (t[p].k != K::Comma)
            return false;
        static const std::set<std::string> other = {"SELECT", "WHERE", "ON",   "USING", "SET",  "BY",  "HAVING",
                                                    "INTO",   "VALUES", "RETURNING", "WHEN", "THEN", "ELSE"};
        int depth = 0;
        for (int q = PrevSig(t, p); q >= 0; q = PrevSig(t, q)) {
            if (t[q].k == K::RParen) {
                ++depth;
            } else if (t[q].k == K::LParen) {
                if (depth == 0)
                    return false;
                --depth;
            } else if (depth == 0 && t[q].k == K::Ident) {
                if (Is(t, q, "FROM"))
                    return true;
                if (other.count(Upper(t[q].text)))
                    return false;
            }
        }
        return false;
    }

    int EmitIdent(const Toks& t, int i, int e)
    {
        const Tok& k = t[i];
        std::string u = Upper(k.text);
        // Compared with many words: a view compares lengths first, inline.
        const std::string_view uv = u;
        int p = PrevSig(t, i);
        int n = NextSig(t, i);
        bool after_dot = p >= 0 && t[p].k == K::Dot;
        bool call = n < e && t[n].k == K::LParen;
        if (after_dot) {
            // SYS.ODCIVARCHAR2LIST('x'): typed as its element, as the
            // constructor of a type of one's own is below.
            if (int owner = PrevSig(t, p); call && owner >= 0 && Is(t, owner, "SYS") && IsSysCollectionType(u) &&
                                           session_ && CallsUnits()) {
                int close = Match(t, n);
                std::vector<int> args = SigIndexes(t, n + 1, close);
                std::string type = close < e && args.size() == 1 &&
                                           (t[args[0]].k == K::String || Is(t, args[0], "NULL"))
                                       ? ConstructorTextType(*session_, "SYS", u)
                                       : std::string();
                if (!type.empty()) {
                    Put("\"" + u + "\"((", k.pos);
                    EmitRange(t, args[0], args[0] + 1);
                    Put(")::" + type + ")", t[close].pos);
                    return close;
                }
            }
            Put("\"" + u + "\"", k.pos);
            return i;
        }
        // package.member and schema.package.member
        if (n < e && t[n].k == K::Dot) {
            int m = NextSig(t, n);
            int pkg = i;
            if (uv == "SYS" && m < e && t[m].k == K::Ident && Packages().count(Upper(t[m].text))) {
                // SYS.package.member: the packages live in schemas of their own.
                int d = NextSig(t, m);
                if (d < e && t[d].k == K::Dot) {
                    pkg = m;
                    m = NextSig(t, d);
                }
            }
            if (Packages().count(Upper(t[pkg].text)) && m < e && t[m].k == K::Ident) {
                // A procedure without arguments is called without parentheses.
                int after = NextSig(t, m);
                bool args = after < e && t[after].k == K::LParen;
                Put(Lower(t[pkg].text) + "." + Lower(t[m].text) + (args ? "" : "()"), k.pos);
                return m;
            }
            // sequence.NEXTVAL, schema.sequence.NEXTVAL
            if (Is(t, m, "NEXTVAL") || Is(t, m, "CURRVAL")) {
                Put(SequenceCall(t[m], SqlLiteral("\"" + NameOf(k) + "\"")), k.pos);
                return m;
            }
            int d2 = NextSig(t, m);
            int m2 = NextSig(t, d2);
            // package.function without parentheses, when no FROM item has the
            // package's name.
            if (m < e && t[m].k == K::Ident && !(d2 < e && (t[d2].k == K::LParen || t[d2].k == K::Dot))) {
                // Only then is the package asked for: alias.column is the usual case.
                const bool table = NamesFromItem(t, i) || IsTableReference(t, i);
                if (!table && plsql::IsPackageFunction(Upper(user_), NameOf(k), NameOf(t[m]))) {
                    Put(QuotedName(NameOf(k) + "." + NameOf(t[m])) + "()", k.pos);
                    return m;
                }
                // schema.function: another schema's goes through its route,
                // as schema.function(...) does.
                if (uv != "SYS" && uv != "PUBLIC" && !table && plsql::IsStandaloneFunction(NameOf(k), NameOf(t[m]))) {
                    Put((NameOf(k) == Upper(user_) ? QuotedName(NameOf(k)) + "." + QuotedName(NameOf(t[m]))
                                                    : QuotedName(NameOf(k) + "." + NameOf(t[m]))) +
                            "()",
                        k.pos);
                    return m;
                }
            }
            // owner.package.function without parentheses, likewise.
            if (int after3 = NextSig(t, m2); uv != "SYS" && uv != "PUBLIC" && m < e && t[m].k == K::Ident && d2 < e &&
                t[d2].k == K::Dot && m2 < e && t[m2].k == K::Ident &&
                !(after3 < e && (t[after3].k == K::LParen || t[after3].k == K::Dot)) && !NamesFromItem(t, i) &&
                plsql::IsPackageFunction(NameOf(k), NameOf(t[m]), NameOf(t[m2]))) {
                Put(QuotedName(NameOf(k)) + "." + QuotedName(NameOf(t[m]) + "." + NameOf(t[m2])) + "()", k.pos);
                return m2;
            }
            // alias.column.attribute and alias.column.method(args) of an object
            // column: Oracle wants the table's alias there. A method is the
            // routine of its name whose first parameter takes the type.
            if (m < e && IsNameTok(t[m]) && d2 < e && t[d2].k == K::Dot && m2 < e && IsNameTok(t[m2]) &&
                NamesFromItem(t, i)) {
                std::string value = "(" + QuotedName(NameOf(k)) + "." + QuotedName(NameOf(t[m])) + ")";
                int open = NextSig(t, m2);
                if (open < e && t[open].k == K::LParen) {
                    Put(QuotedName(NameOf(t[m2])) + "(" + value + (HasSig(t, open + 1, Match(t, open)) ? ", " : ""),
                        k.pos);
                    return open;
                }
                Put(value + "." + QuotedName(NameOf(t[m2])), k.pos);
                return m2;
            }
            // owner.type(...) of another user's collection type: its
            // constructor is the owner's routine of the type's name (a
            // package of the caller's of that name comes first).
            if (uv != "SYS" && uv != "PUBLIC" && m < e && IsNameTok(t[m]) && d2 < e && t[d2].k == K::LParen &&
                !NamesTableWithColumns(t, i) && plsql::IsSchemaCollectionType(NameOf(k), NameOf(t[m])) &&
                !plsql::SpecOf(Upper(user_), NameOf(k))) {
                Put(QuotedName(NameOf(k)) + "." + QuotedName(NameOf(t[m])), k.pos);
                // One string literal or NULL: typed as the element, or the
                // server takes it for the whole array's text.
                int close = Match(t, d2);
                std::vector<int> args = SigIndexes(t, d2 + 1, close);
                std::string type = session_ && close < e && args.size() == 1 &&
                                           (t[args[0]].k == K::String || Is(t, args[0], "NULL"))
                                       ? ConstructorTextType(*session_, NameOf(k), NameOf(t[m]))
                                       : std::string();
                if (type.empty())
                    return m;
                Put("((", -1);
                EmitRange(t, args[0], args[0] + 1);
                Put(")::" + type + ")", t[close].pos);
                return close;
            }
            // package.function(...): package members are routines named "PKG.F".
            if (uv != "SYS" && uv != "PUBLIC" && u != user_ && m < e && t[m].k == K::Ident && d2 < e &&
                t[d2].k == K::LParen && !NamesTableWithColumns(t, i)) {
                Put(QuotedName(NameOf(k) + "." + NameOf(t[m])), k.pos);
                return m;
            }
            int after = NextSig(t, m2);
            if (uv != "SYS" && m < e && t[m].k == K::Ident && d2 < e && t[d2].k == K::Dot && m2 < e &&
                t[m2].k == K::Ident && after < e && t[after].k == K::LParen && !Packages().count(Upper(t[m].text))) {
                Put(QuotedName(NameOf(k)) + "." + QuotedName(NameOf(t[m]) + "." + NameOf(t[m2])), k.pos);
                return m2;
            }
            if (m < e && (t[m].k == K::Ident || t[m].k == K::QIdent) && d2 < e && t[d2].k == K::Dot &&
                (Is(t, m2, "NEXTVAL") || Is(t, m2, "CURRVAL"))) {
                Put(SequenceCall(t[m2], SqlLiteral("\"" + NameOf(k) + "\".\"" + NameOf(t[m]) + "\"")), k.pos);
                return m2;
            }
        }
        // The statement's moment (statement_time.sql), with a precision
        // where Oracle takes one: CURRENT_TIMESTAMP(3).
        if (uv == "SYSDATE" || uv == "SYSTIMESTAMP" || uv == "CURRENT_TIMESTAMP" || uv == "LOCALTIMESTAMP" ||
            uv == "CURRENT_DATE") {
            int last = i;
            int precision = MomentPrecision(t, i, e, last);
            Put(MomentText(u, precision, false), k.pos);
            return last;
        }
        if (!ColumnNamedLikeAType(t, i, u))
            if (int r = EmitType(t, i, e, u); r >= 0)
                return r;
        if (call) {
            // x = ANY (1, 2): the server compares with a list only as an array.
            if ((uv == "ANY" || uv == "SOME" || uv == "ALL") && call && p >= 0 && t[p].k == K::Op &&
                !Is(t, NextSig(t, n), "SELECT") && Match(t, n) < e) {
                int close = Match(t, n);
                Put(uv == "ALL" ? "ALL" : "ANY", k.pos);
                Put(" (ARRAY[", t[n].pos);
                EmitRange(t, n + 1, close);
                Put("])", t[close].pos);
                return close;
            }
            // AGG(x) KEEP (DENSE_RANK FIRST|LAST ORDER BY k): AGG over the
            // rows whose keys rank first (last) in the group.
            if (int keep = NextSig(t, Match(t, n)); Is(t, keep, "KEEP") && !Is(t, NextSig(t, Match(t, NextSig(t, keep))), "OVER"))
                if (int r = EmitKeep(t, i, n, keep, e); r >= 0)
                    return r;
            // RATIO_TO_REPORT(x) OVER (...): x over the sum of x in the window.
            if (uv == "RATIO_TO_REPORT" && call && Is(t, NextSig(t, Match(t, n)), "OVER")) {
                int close = Match(t, n);
                int over = NextSig(t, close), window = NextSig(t, over);
                if (window < e && t[window].k == K::LParen && Match(t, window) < e) {
                    int window_end = Match(t, window);
                    Put("((", k.pos);
                    EmitRange(t, n + 1, close);
                    Put(") / sum(", -1);
                    EmitRange(t, n + 1, close);
                    Put(") OVER ", t[over].pos);
                    EmitRange(t, window, window_end + 1);
                    Put(")", -1);
                    return window_end;
                }
            }
            if (uv == "NVL") {
                Put("coalesce", k.pos);
                return i;
            }
            if (uv == "DECODE")
                return EmitDecode(t, i, n, e);
            // Oracle has no empty string: these give NULL where the server gives ''.
            if (uv == "SUBSTR" || uv == "REPLACE" || uv == "LTRIM" || uv == "RTRIM" || uv == "LPAD" || uv == "RPAD") {
                Put("\"SYS\"." + Lower(u), k.pos);
                return i;
            }
            // DUMP(x) as Oracle stores x (DUMP(x, format) is the server's).
            if (uv == "DUMP" && SplitCommas(t, n + 1, Match(t, n)).size() == 1) {
                Put("\"SYS\".dump", k.pos);
                return i;
            }
            if (uv == "VSIZE" || uv == "SQRT" || uv == "LN" || uv == "EXP" || uv == "POWER" || TrigFunction(uv)) {
                Put("\"SYS\"." + Lower(u), k.pos);
                return i;
            }
            // The server's GREATEST and LEAST skip NULLs; Oracle's give NULL.
            if (uv == "GREATEST" || uv == "LEAST") {
                Put("\"SYS\".\"" + u + "\"", k.pos);
                return i;
            }
            // The session id is a number in Oracle, where strings and
            // numbers compare freely; the server needs it as a number.
            if (uv == "SYS_CONTEXT") {
                int close = Match(t, n);
                auto args = SplitCommas(t, n + 1, close);
                if (args.size() == 2) {
                    int a0 = NextSig(t, args[0].first - 1), a1 = NextSig(t, args[1].first - 1);
                    if (t[a0].k == K::String && t[a1].k == K::String && Upper(NameOf(t[a0])) == "USERENV" &&
                        (Upper(NameOf(t[a1])) == "SESSIONID" || Upper(NameOf(t[a1])) == "SID")) {
                        Put("pg_backend_pid()", k.pos);
                        return close;
                    }
                }
            }
            // LISTAGG(x [, sep]) WITHIN GROUP (ORDER BY ...): the server's
            // string_agg takes the order inside the call.
            if (uv == "LISTAGG") {
                int close = Match(t, n);
                auto args = SplitCommas(t, n + 1, close);
                int within = NextSig(t, close), group = NextSig(t, within), open = NextSig(t, group);
                if (Is(t, within, "WITHIN") && Is(t, group, "GROUP") && open < e && t[open].k == K::LParen) {
                    int order_close = Match(t, open);
                    // As an analytic function the server allows no order inside.
                    bool analytic = Is(t, NextSig(t, order_close), "OVER");
                    Put("string_agg((", k.pos);
                    EmitRange(t, args[0].first, args[0].second);
                    Put(")::text, ", -1);
                    if (args.size() > 1) {
                        Put("(", -1);
                        EmitRange(t, args[1].first, args[1].second);
                        Put(")::text", -1);
                    } else {
                        Put("''", -1);
                    }
                    if (!analytic) {
                        Put(" ", -1);
                        EmitRange(t, open + 1, std::min(order_close, e));
                    }
                    Put(")", -1);
                    int over_open = analytic ? NextSig(t, NextSig(t, order_close)) : e;
                    if (over_open < e && t[over_open].k == K::LParen) {
                        // ... so the window is ordered and spans the whole partition.
                        int over_close = std::min(Match(t, over_open), e - 1);
                        Put(" OVER (", -1);
                        EmitRange(t, over_open + 1, over_close);
                        Put(" ", -1);
                        EmitRange(t, open + 1, std::min(order_close, e));
                        Put(" ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)", -1);
                        return over_close;
                    }
                    return std::min(order_close, e - 1);
                }
            }
            if (uv == "COLLECT" && !(p >= 0 && t[p].k == K::Dot))
                return EmitCollect(t, i, n, e);
            if (uv == "TRIM") {
                int close = Match(t, n);
                Put("nullif(trim", k.pos);
                EmitRange(t, n, std::min(close + 1, e));
                Put(", '')", -1);
                return close;
            }
            if (Functions().count(u)) {
                Put(Lower(k.text), k.pos);
                return i;
            }
            // PRIMARY KEY (a) is no call of KEY.
            if (Keywords().count(u) || Contextual(t, i, u, p, n)) {
                Put(k.text, k.pos);
                return i;
            }
            // A type's constructor given one string literal or one NULL.
            if (int close = Match(t, n); session_ && !user_.empty() && close < e && CallsUnits()) {
                std::vector<int> args = SigIndexes(t, n + 1, close);
                std::string type = args.size() == 1 && (t[args[0]].k == K::String || Is(t, args[0], "NULL"))
                                       ? ConstructorTextType(*session_, user_, NameOf(k))
                                       : std::string();
                if (!type.empty()) {
                    Put("\"" + NameOf(k) + "\"((", k.pos);
                    EmitRange(t, args[0], args[0] + 1);
                    Put(")::" + type + ")", t[close].pos);
                    return close;
                }
            }
            Put("\"" + NameOf(k) + "\"", k.pos);
            return i;
        }
        // Oracle's WITH lets a query name itself; the server wants RECURSIVE then.
        if (uv == "WITH" && RecursiveWith(t, n, e)) {
            Put(k.text + " RECURSIVE", k.pos);
            return i;
        }
        // GENERATED BY DEFAULT ON NULL AS IDENTITY: the server has no ON NULL.
        if (uv == "ON" && Is(t, p, "DEFAULT") && Is(t, PrevSig(t, p), "BY") && Is(t, n, "NULL"))
            return n;
        // x IS [NOT] NAN, x IS [NOT] INFINITE: the server compares with
        // its special values (NaN equals itself there, as in Oracle); a
        // NULL x stays unknown.
        if (uv == "IS") {
            if (std::string test = FloatConditionText(t, n, e); !test.empty()) {
                Put(test, k.pos);
                return Is(t, n, "NOT") ? NextSig(t, n) : n;
            }
        }
        if (uv == "BINARY_DOUBLE_NAN" || uv == "BINARY_DOUBLE_INFINITY" || uv == "BINARY_FLOAT_NAN" ||
            uv == "BINARY_FLOAT_INFINITY") {
            const bool single = uv.compare(7, 5, "FLOAT") == 0;
            const bool nan = uv.size() >= 4 && uv.compare(uv.size() - 4, 4, "_NAN") == 0;
            Put(std::string("(CAST('") + (nan ? "NaN" : "Infinity") + "' AS " + (single ? "float4" : "float8") + "))",
                k.pos);
            return i;
        }
        if (uv == "SESSIONTIMEZONE") {
            Put("pg_catalog.to_char(current_timestamp, 'TZH:TZM')::varchar(75)", k.pos);
            return i;
        }
        if (uv == "USER" || uv == "UID") {
            // USER is who logged in, also inside a unit running as its owner.
            Put(uv == "USER" ? "\"SYS\".ora_user()" : "0", k.pos);
            return i;
        }
        if (uv == "ROWNUM") {
            Put("row_number() over ()", k.pos);
            return i;
        }
        if (uv == "CONNECT" && !Is(t, n, "BY")) {
            Put("\"CONNECT\"", k.pos);
            return i;
        }
        if (uv == "MINUS") {
            Put("EXCEPT", k.pos);
            return i;
        }
        if ((Keywords().count(u) && !IsListedColumn(t, u, p, n)) || Contextual(t, i, u, p, n)) {
            Put(k.text, k.pos);
            return i;
        }
        Put("\"" + u + "\"", k.pos);
        return i;
    }

    // Words Oracle does not reserve name columns too (the catalog has CACHE
    // and TEMPORARY): one standing alone as a select item or an operand is a
    // column.
    static bool IsListedColumn(const Toks& t, const std::string& u, int p, int n)
    {
        static const std::set<std::string> unreserved = {"CACHE", "CYCLE", "MAXVALUE", "MINVALUE",
                                                         "TEMPORARY", "GLOBAL", "INTERVAL",
                                                         "DEFERRABLE", "DEFERRED", "IMMEDIATE", "SEQUENCE"};
        if (!unreserved.count(u) || p < 0)
            return false;
        // Also as an operand: decode(temporary, 'Y', 1, 0), WHERE temporary = 'Y'
        // (but a partition bound's MAXVALUE stays the word), and as a sort
        // key: ORDER BY sequence (ALL_ERRORS).
        const bool operand = u != "MAXVALUE" && u != "MINVALUE";
        const bool at_end = n >= static_cast<int>(t.size());
        const bool before = t[p].k == K::Comma || Is(t, p, "SELECT") ||
                            (operand && (t[p].k == K::LParen || Is(t, p, "WHERE") || Is(t, p, "AND") ||
                                         Is(t, p, "OR") || Is(t, p, "BY")));
        const bool after = at_end ? operand
                                  : t[n].k == K::Comma || Is(t, n, "FROM") ||
                                        (operand && (t[n].k == K::RParen || t[n].k == K::Op || Is(t, n, "ASC") ||
                                                     Is(t, n, "DESC")));
        return before && after;
    }

    static bool Contextual(const Toks& t, int, std::string_view u, int p, int n)
    {
        // The neighbours are tested in place: most words are none of these.
        auto pu = [&](const char* w) { return Is(t, p, w); };
        auto nu = [&](const char* w) { return Is(t, n, w); };
        if (u == "KEY")
            return pu("PRIMARY") || pu("FOREIGN");
        // CALL p(args): the statement's word, not a name.
        if (u == "CALL")
            return p < 0;
        if (u == "FIRST" || u == "LAST")
            return pu("NULLS") || pu("FETCH");
        // GENERATED ALWAYS | BY DEFAULT AS IDENTITY
        if (u == "GENERATED")
            return nu("ALWAYS") || nu("BY");
        if (u == "ALWAYS")
            return pu("GENERATED");
        if (u == "IDENTITY")
            return pu("AS");
        // GROUP BY ROLLUP (...), CUBE (...), GROUPING SETS (...), GROUPING(c)
        if (u == "ROLLUP" || u == "CUBE")
            return n < static_cast<int>(t.size()) && t[n].k == K::LParen && (pu("BY") || (p >= 0 && t[p].k == K::Comma));
        if (u == "GROUPING")
            return nu("SETS") || (n < static_cast<int>(t.size()) && t[n].k == K::LParen);
        if (u == "SETS")
            return pu("GROUPING");
        if (u == "YEAR" || u == "MONTH" || u == "DAY" || u == "HOUR" || u == "MINUTE" || u == "SECOND")
            return nu("FROM") || pu("TO") || (p >= 0 && t[p].k == K::String);
        if (u == "ZONE")
            return pu("TIME");
        if (u == "TIME")
            return nu("ZONE");
        if (u == "LOCAL")
            return pu("WITH") && nu("TIME");
        if (u == "WORK")
            return pu("COMMIT") || pu("ROLLBACK");
        if (u == "NEXT")
            return pu("FETCH");
        if (u == "REPLACE")
            return pu("OR");
        if (u == "SKIP")
            return nu("LOCKED");
        if (u == "LOCKED")
            return pu("SKIP");
        if (u == "ONLY")
            return pu("ROWS") || pu("ROW") || pu("READ");
        if (u == "TIES")
            return pu("WITH");
        if (u == "RANGE")
            return nu("BETWEEN") || nu("UNBOUNDED") || nu("CURRENT") || nu("INTERVAL") ||
                   (n < static_cast<int>(t.size()) && t[n].k == K::Number);
        if (u == "OFFSET")
            return n < static_cast<int>(t.size()) && (t[n].k == K::Number || t[n].k == K::Bind);
        return false;
    }

    // TIMESTAMP is also a column name (USER_OBJECTS.TIMESTAMP): where a list
    // item, a condition or an ORDER BY key starts it names a column; a type
    // follows a name (a column or variable being declared), AS, OF or RETURN.
    static bool ColumnNamedLikeAType(const Toks& t, int i, std::string_view u)
    {
        const int p = PrevSig(t, i), n = NextSig(t, i);
        if (u != "TIMESTAMP" || p < 0)
            return false;
        if (n < static_cast<int>(t.size()) && t[n].k == K::String)
            return false;  // TIMESTAMP '...' is a literal
        const Tok& before = t[p];
        if (before.k == K::Comma || before.k == K::LParen || before.k == K::Op)
            return true;
        static const char* const starts[] = {"SELECT", "DISTINCT", "UNIQUE", "WHERE", "AND", "OR", "BY",
                                             "ON", "SET", "WHEN", "THEN", "ELSE", "NOT", "HAVING", "PRIOR"};
        for (const char* w : starts)
            if (Is(t, p, w))
                return true;
        return false;
    }

    // Oracle data types; returns the last index consumed or -1.
    int EmitType(const Toks& t, int i, int e, const std::string& u)
    {
        static const std::unordered_set<std::string> types = {
            "VARCHAR2", "VARCHAR", "NVARCHAR2", "CHAR", "NCHAR", "NUMBER", "DECIMAL", "NUMERIC", "FLOAT", "RAW", "LONG",
            "TIMESTAMP", "INTEGER", "INT", "SMALLINT", "DATE", "CLOB", "NCLOB", "BLOB", "BINARY_DOUBLE",
            "BINARY_FLOAT", "INTERVAL"};
        if (!types.count(u))
            return -1;
        int n = NextSig(t, i);
        auto args_end = [&](int at) { return at < e && t[at].k == K::LParen ? Match(t, at) : -1; };
        // INTERVAL DAY [(p)] TO SECOND [(s)], INTERVAL YEAR [(p)] TO MONTH; a
        // literal (INTERVAL '1' DAY) is no type.
        if (u == "INTERVAL") {
            if (auto literal = ReadIntervalLiteral(t, i, e)) {
                Put(literal->text, t[i].pos);
                return literal->last;
            }
            const bool day = Is(t, n, "DAY");
            if (!day && !Is(t, n, "YEAR"))
                return -1;
            // The leading precision (2 unless written) and the seconds'
            // digits (6) name one of the personality's domains
            // (sql/interval_precisions.sql), which keep both.
            auto digits = [&](int open, int close, int fallback) {
                for (int j = open + 1; j < close; ++j)
                    if (t[j].k == K::Number)
                        return std::min(9, std::max(0, std::atoi(t[j].text.c_str())));
                return fallback;
            };
            int leading = 2;
            int k = n;
            if (args_end(NextSig(t, n)) >= 0) {
                k = args_end(NextSig(t, n));
                leading = digits(NextSig(t, n), k, 2);
            }
            const int to = NextSig(t, k);
            const int unit = NextSig(t, to);
            if (!Is(t, to, "TO") || !Is(t, unit, day ? "SECOND" : "MONTH"))
                return -1;
            int last = unit;
            int fraction = 6;
            const int close = day ? args_end(NextSig(t, unit)) : -1;
            if (close >= 0) {
                fraction = digits(NextSig(t, unit), close, 6);
                last = close;
            }
            Put(day ? "\"SYS\".\"INTERVAL DAY(" + std::to_string(leading) + ") TO SECOND(" + std::to_string(fraction) +
                          ")\""
                    : "\"SYS\".\"INTERVAL YEAR(" + std::to_string(leading) + ") TO MONTH\"",
                t[i].pos);
            return last;
        }
        // An identity column: the server numbers only integer columns.
        if (u == "NUMBER" || u == "INTEGER" || u == "INT" || u == "NUMERIC" || u == "DECIMAL") {
            int last = args_end(n) >= 0 ? args_end(n) : i;
            if (Is(t, NextSig(t, last), "GENERATED")) {
                Put("bigint", t[i].pos);
                return last;
            }
        }
        // "(n [BYTE|CHAR])" -> "(n)"
        auto length = [&](const std::string& pg) {
            int close = args_end(n);
            if (close < 0) {
                Put(pg, t[i].pos);
                return i;
            }
            std::string inside;
            for (int j = n + 1; j < close; ++j)
                if (t[j].k == K::Number || t[j].k == K::Comma)
                    inside += t[j].text;
            Put(pg + "(" + inside + ")", t[i].pos);
            return close;
        };
        if (u == "VARCHAR2" || u == "VARCHAR")
            return length("varchar");
        if (u == "NVARCHAR2")
            return length("oracle.nvarchar2");
        if (u == "CHAR" || u == "NCHAR")
            return length("char");
        if (u == "NUMBER" || u == "DECIMAL" || u == "NUMERIC") {
            int close = args_end(n);
            if (close < 0) {
                Put("numeric", t[i].pos);
                return i;
            }
            std::string inside;
            for (int j = n + 1; j < close; ++j)
                if (t[j].k == K::Number || t[j].k == K::Comma)
                    inside += t[j].text;
                else if (t[j].k == K::Op && t[j].text == "*")
                    inside += "38";
                else if (t[j].k == K::Op && t[j].text == "-")
                    inside += "-";
            Put("numeric(" + inside + ")", t[i].pos);
            return close;
        }
        if (u == "FLOAT" || u == "RAW") {
            int close = args_end(n);
            std::string type = u == "RAW" ? "\"SYS\".\"RAW\"" : "\"SYS\".\"FLOAT\"";
            // The personality has RAW(n) types for the usual sizes.
            static const std::set<int> raw_sizes = {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  11,  12,
                                                    13, 14, 15, 16, 17, 18, 19,  20,  24,  30,  32,  40,
                                                    50, 64, 100, 128, 200, 255, 256, 500, 512, 1000, 1024, 2000};
            if (u == "RAW" && close >= 0) {
                int size = 0;
                for (int j = n + 1; j < close; ++j)
                    if (t[j].k == K::Number)
                        size = std::atoi(t[j].text.c_str());
                if (raw_sizes.count(size))
                    type = "\"SYS\".\"RAW(" + std::to_string(size) + ")\"";
            }
            Put(type, t[i].pos);
            return close < 0 ? i : close;
        }
        if (u == "LONG") {
            if (Is(t, n, "RAW")) {
                Put("\"SYS\".\"LONG RAW\"", t[i].pos);
                return n;
            }
            Put("\"SYS\".\"LONG\"", t[i].pos);
            return i;
        }
        if (u == "TIMESTAMP") {
            int close = args_end(n);
            std::string prec;
            if (close >= 0) {
                for (int j = n + 1; j < close; ++j)
                    if (t[j].k == K::Number)
                        prec = std::to_string(std::min(6, std::atoi(t[j].text.c_str())));
            }
            int last = close >= 0 ? close : i;
            int w = NextSig(t, last);
            std::string type = "timestamp";
            // A literal that names a zone is a TIMESTAMP WITH TIME ZONE, and
            // the moment it stands for is read at that zone, not the session's.
            if (close < 0 && t[w].k == K::String && LiteralHasZone(t[w].text))
                type = "timestamptz";
            if (Is(t, w, "WITH")) {
                int a = NextSig(t, w), b2 = NextSig(t, a), c = NextSig(t, b2);
                if (Is(t, a, "LOCAL") && Is(t, b2, "TIME") && Is(t, c, "ZONE")) {
                    // A domain of the written precision: the dictionary and a
                    // table's DDL tell it from a TIMESTAMP WITH TIME ZONE
                    // (sql/interval_precisions.sql).
                    std::string digits = "6";
                    for (int j = n + 1; close >= 0 && j < close; ++j)
                        if (t[j].k == K::Number)
                            digits = std::to_string(std::min(9, std::max(0, std::atoi(t[j].text.c_str()))));
                    Put("\"SYS\".\"TIMESTAMP(" + digits + ") WITH LOCAL TIME ZONE\"", t[i].pos);
                    return c;
                } else if (Is(t, a, "TIME") && Is(t, b2, "ZONE")) {
                    type = "timestamptz";
                    last = b2;
                }
            }
            Put(type + (prec.empty() ? (close >= 0 ? "" : (t[NextSig(t, last)].k == K::String ? "" : "(6)"))
                                     : "(" + prec + ")"),
                t[i].pos);
            return last;
        }
        // Types that take no arguments here.
        static const std::map<std::string, std::string> plain = {
            {"INTEGER", "\"SYS\".\"INTEGER\""}, {"INT", "\"SYS\".\"INTEGER\""}, {"SMALLINT", "\"SYS\".\"INTEGER\""},
            {"DATE", "oracle.date"}, {"CLOB", "text"}, {"NCLOB", "\"SYS\".\"NCLOB\""},
            {"BLOB", "bytea"}, {"BINARY_DOUBLE", "float8"}, {"BINARY_FLOAT", "float4"}};
        auto it = plain.find(u);
        if (it == plain.end())
            return -1;
        Put(it->second, t[i].pos);
        return i;
    }

    // DECODE(e, s1, r1, ..., [d]) with NULL matching NULL.
    // Returns the last index consumed, or -1 when the KEEP clause has
    // another shape.
    int EmitKeep(const Toks& t, int i, int open, int keep, int e)
    {
        int close = Match(t, open);
        int kopen = NextSig(t, keep);
        if (kopen >= e || t[kopen].k != K::LParen)
            return -1;
        int kclose = Match(t, kopen);
        int rank = NextSig(t, kopen), which = NextSig(t, rank), order = NextSig(t, which), by = NextSig(t, order);
        if (kclose >= e || !Is(t, rank, "DENSE_RANK") || !(Is(t, which, "FIRST") || Is(t, which, "LAST")) ||
            !Is(t, order, "ORDER") || !Is(t, by, "BY"))
            return -1;
        std::vector<std::pair<int, int>> keys;  // each ORDER BY item without ASC/DESC/NULLS ...
        for (auto [b, ke] : SplitCommas(t, by + 1, kclose)) {
            int end = ke;
            for (int j = b; j < ke; ++j)
                if (Is(t, j, "ASC") || Is(t, j, "DESC") || Is(t, j, "NULLS")) {
                    end = j;
                    break;
                }
            keys.push_back({b, end});
        }
        auto ordered_keys = [&] {
            Put("array_agg(jsonb_build_array(", -1);
            for (size_t k = 0; k < keys.size(); ++k) {
                if (k)
                    Put(", ", -1);
                EmitRange(t, keys[k].first, keys[k].second);
            }
            Put(") ORDER BY ", -1);
            EmitRange(t, by + 1, kclose);
            Put(")", -1);
        };
        Put("(SELECT " + Lower(t[i].text) + "(\"K$\".\"X\") FROM unnest(array_agg(", t[i].pos);
        EmitRange(t, open + 1, close);
        Put(" ORDER BY ", -1);
        EmitRange(t, by + 1, kclose);
        Put("), ", -1);
        ordered_keys();
        Put(") AS \"K$\"(\"X\", \"R\") WHERE \"K$\".\"R\" = (", -1);
        ordered_keys();
        if (Is(t, which, "FIRST")) {
            Put(")[1])", t[kclose].pos);
        } else {
            Put(")[array_length(", -1);
            ordered_keys();
            Put(", 1)])", t[kclose].pos);
        }
        return kclose;
    }

    // Whether the subquery list of a WITH (from its first name at t[j]) has a
    // subquery that reads its own name.
    // Numbers written alone as columns of a recursive query's first branch
    // become NUMBERs, as the branch that adds to them makes its columns.
    bool RecursiveWith(const Toks& t, int j, int e)
    {
        bool recursive = false;
        while (j < e && IsNameTok(t[j]) && !Is(t, j, "RECURSIVE")) {
            std::string name = NameOf(t[j]);
            int k = NextSig(t, j);
            if (k < e && t[k].k == K::LParen)
                k = NextSig(t, Match(t, k));
            int open = NextSig(t, k);
            if (!Is(t, k, "AS") || open >= e || t[open].k != K::LParen)
                return false;
            int close = Match(t, open);
            bool self = false;
            for (int b = open + 1; b < close && b < e && !self; ++b)
                self = IsNameTok(t[b]) && NameOf(t[b]) == name && !(PrevSig(t, b) >= 0 && t[PrevSig(t, b)].k == K::Dot);
            if (self)
                NumericAnchorLiterals(t, open + 1, std::min(close, e));
            recursive = recursive || self;
            int comma = NextSig(t, close);
            if (comma >= e || t[comma].k != K::Comma)
                return recursive;
            j = NextSig(t, comma);
        }
        return recursive;
    }

    void NumericAnchorLiterals(const Toks& t, int b, int e)
    {
        int select, from;
        if (!SelectAndFrom(t, b, e, select, from))
            return;
        for (auto [ib, ie] : SplitCommas(t, select + 1, from)) {
            int first = NextSig(t, ib - 1);
            if (first < ie && t[first].k == K::Number)
                numeric_literals_.insert(first);
        }
    }

    // nextval(...) or currval(...) for `word` (NEXTVAL or CURRVAL) of the sequence `literal`.
    std::string SequenceCall(const Tok& word, const std::string& literal)
    {
        auto it = per_row_.find(literal);
        std::string fn = Lower(word.text);
        if (it != per_row_.end()) {
            fn = it->second ? "currval" : "nextval";
            it->second = true;
        }
        return fn + "(" + literal + ")";
    }

    // COLLECT([DISTINCT | UNIQUE] x [ORDER BY ...]) is the server's
    // array_agg, which CAST(... AS type) makes a collection of the type. As
    // Oracle's aggregates do, it leaves NULLs out and gives NULL for no rows.
    int EmitCollect(const Toks& t, int i, int open, int e)
    {
        int close = Match(t, open);
        int a = NextSig(t, open);
        if (close >= e || a >= close) {
            Put("array_agg", t[i].pos);
            return i;
        }
        bool distinct = Is(t, a, "DISTINCT") || Is(t, a, "UNIQUE");
        int vb = distinct ? NextSig(t, a) : a, ve = close;
        for (int k = vb, depth = 0; k < close; ++k) {
            if (t[k].k == K::LParen)
                ++depth;
            else if (t[k].k == K::RParen)
                --depth;
            else if (depth == 0 && Is(t, k, "ORDER") && Is(t, NextSig(t, k), "BY")) {
                ve = k;
                break;
            }
        }
        Put(distinct ? "array_agg(DISTINCT " : "array_agg(", t[i].pos);
        EmitRange(t, vb, close);
        Put(") FILTER (WHERE (", -1);
        EmitRange(t, vb, ve);
        Put(") IS NOT NULL)", t[close].pos);
        return close;
    }

    int EmitDecode(const Toks& t, int i, int open, int)
    {
        int close = Match(t, open);
        auto args = SplitCommas(t, open + 1, close);
        if (args.size() < 3) {
            Put("decode", t[i].pos);
            return i;
        }
        // The first result's type is the result's type: after a string
        // every other result is read as text, as TO_CHAR writes it.
        int first = NextSig(t, args[2].first - 1);
        bool text = first < args[2].second && t[first].k == K::String;
        const char* open_result = text ? "CAST((" : "(";
        const char* close_result = text ? ") AS varchar)" : ")";
        Put("(CASE", t[i].pos);
        size_t k = 1;
        for (; k + 1 < args.size(); k += 2) {
            Put(" WHEN (", -1);
            EmitRange(t, args[0].first, args[0].second);
            Put(") IS NOT DISTINCT FROM (", -1);
            EmitRange(t, args[k].first, args[k].second);
            Put(std::string(") THEN ") + open_result, -1);
            EmitRange(t, args[k + 1].first, args[k + 1].second);
            Put(close_result, -1);
        }
        if (k < args.size()) {
            Put(std::string(" ELSE ") + open_result, -1);
            EmitRange(t, args[k].first, args[k].second);
            Put(close_result, -1);
        }
        Put(" END)", t[close < static_cast<int>(t.size()) ? close : i].pos);
        return close;
    }

    Translation& t_;
    const std::set<int>& skip_;
    std::string user_;
    const SessionState* session_ = nullptr;
    std::map<std::string, bool> per_row_;  // sequence literal -> its nextval is emitted
    std::set<int> numeric_literals_;       // token indexes of numbers to type as NUMBER
};

// ---------------------------------------------------------------- query blocks

// The heading Oracle gives an unnamed select item: its text in upper case
// without blanks.
std::string Heading(const Toks& t, int b, int e)
{
    return QuotedName(CutOnCharacter(HeadingText(t, b, e), 30));
}

// Gives unnamed expressions Oracle's headings and makes ROWID readable.
// `take`: the tokens of t[b, e) move into the result (t keeps them empty).
Toks SelectList(Toks& t, int b, int e, bool take)
{
    Toks out;
    auto items = SplitCommas(t, b, e);
    out.reserve(static_cast<size_t>(e - b) + 2 * items.size());
    auto keep = [&](int i) {
        if (take)
            out.push_back(std::move(t[i]));
        else
            out.push_back(t[i]);
    };
    for (size_t n = 0; n < items.size(); ++n) {
        auto [ib, ie] = items[n];
        if (n)
            keep(ib - 1);
        std::vector<int> sig = SigIndexes(t, ib, ie);
        auto copy_item = [&] {
            for (int i = ib; i < ie; ++i)
                keep(i);
        };
        if (sig.empty()) {
            copy_item();
            continue;
        }
        const Tok& last = t[sig.back()];
        bool star = last.k == K::Op && last.text == "*";
        bool simple = sig.size() == 1 && IsNameTok(last);
        bool dotted = sig.size() == 3 && IsNameTok(t[sig[0]]) && t[sig[1]].k == K::Dot && IsNameTok(last);
        std::string lu = last.k == K::Ident ? Upper(last.text) : "";
        static const std::set<std::string> pseudo = {"ROWID", "ROWNUM", "SYSDATE", "SYSTIMESTAMP",
                                                     "USER", "UID", "NEXTVAL", "CURRVAL", "LEVEL",
                                                     "CURRENT_DATE", "CURRENT_TIMESTAMP", "LOCALTIMESTAMP",
                                                     "SESSIONTIMEZONE"};
        bool has_alias = false;
        if (sig.size() >= 2 && IsNameTok(last) && !Keywords().count(lu) && !pseudo.count(lu)) {
            const Tok& before = t[sig[sig.size() - 2]];
            // END (of a CASE) and NULL end an expression like any operand.
            const std::string bu = before.k == K::Ident ? Upper(before.text) : "";
            has_alias = before.k != K::Dot && !(before.k == K::Op) &&
                        !(before.k == K::Ident && bu != "AS" && bu != "END" && bu != "NULL" &&
                          Keywords().count(bu));
            if (before.k == K::Ident && Upper(before.text) == "AS")
                has_alias = true;
            // INTERVAL '1' DAY ends with its field, not with an alias.
            for (size_t j = 0; has_alias && j + 2 < sig.size(); ++j)
                if (auto literal = ReadIntervalLiteral(t, sig[j], ie); literal && literal->last == sig.back())
                    has_alias = false;
        }
        // owner.table.ROWID, as the worksheet writes it for a schema-qualified
        // table, names the row identity just as table.ROWID does.
        bool owner_dotted = sig.size() == 5 && IsNameTok(t[sig[0]]) && t[sig[1]].k == K::Dot &&
                            IsNameTok(t[sig[2]]) && t[sig[3]].k == K::Dot && IsNameTok(last);
        bool rowid = lu == "ROWID" && (simple || dotted || owner_dotted);
        if (rowid) {
            copy_item();
            out.push_back(Raw("::text AS \"ROWID\""));
            continue;
        }
        if (star || has_alias || ((simple || dotted) && !pseudo.count(lu))) {
            copy_item();
            continue;
        }
        std::string h = (simple || dotted) ? "\"" + lu + "\"" : Heading(t, ib, ie);
        copy_item();
        out.push_back(Raw(" AS " + h + " "));
    }
    return out;
}

// Whether a block's FROM and WHERE need no rewrite: no ROWNUM, no (+) and
// every subquery in FROM named.
bool PlainFromAndWhere(const Toks& t, int from, int from_end)
{
    int n = static_cast<int>(t.size());
    for (int i = 0; i < n; ++i) {
        if (t[i].k == K::Ident && t[i].text.size() == 6 && Is(t, i, "ROWNUM"))
            return false;
        if (t[i].k == K::Op && t[i].text == "+" && t[PrevSig(t, i)].k == K::LParen && NextSig(t, i) < n &&
            t[NextSig(t, i)].k == K::RParen)
            return false;
    }
    if (from < 0)
        return true;
    for (auto [b, e] : SplitCommas(t, from + 1, from_end)) {
        int first = NextSig(t, b - 1), last = PrevSig(t, e);
        if (first < e && last >= b && t[first].k == K::LParen && Match(t, first) == last)
            return false;
    }
    return true;
}

// " LIMIT n" for a ROWNUM bound: a whole number, or "\x01<first>:<last>[<]"
// for the tokens of any other bound (a bind, a PL/SQL variable, a fraction,
// an expression of them). ROWNUM <= x passes FLOOR(x) rows, ROWNUM < x
// CEIL(x) - 1, and a NULL bound none (the server's LIMIT NULL is all rows).
Toks LimitClause(const Toks& t, const std::string& limit)
{
    Toks out;
    if (limit.empty())
        return out;
    if (limit[0] == '\x01') {
        size_t colon = limit.find(':');
        bool below = limit.back() == '<';
        int first = std::atoi(limit.c_str() + 1);
        int last = std::atoi(limit.c_str() + colon + 1);
        out.push_back(Raw(std::string(" LIMIT greatest(coalesce(") + (below ? "ceil((" : "floor((")));
        out.insert(out.end(), t.begin() + first, t.begin() + last + 1);
        out.push_back(Raw(std::string(")::numeric)") + (below ? " - 1" : "") + ", 0), 0)"));
    } else {
        out.push_back(Raw(" LIMIT " + limit));
    }
    out.push_back(Space());
    return out;
}

// Whether the tokens after `ROWNUM <op>` make a bound the server can take
// as a LIMIT: numbers, binds, names (PL/SQL variables), arithmetic and
// parentheses; no subquery and no ROWNUM.
bool RownumBound(const Toks& t, const std::vector<int>& s)
{
    for (size_t k = 2; k < s.size(); ++k) {
        const Tok& x = t[s[k]];
        if (x.k == K::Ident && (Is(t, s[k], "ROWNUM") || Is(t, s[k], "SELECT") || Is(t, s[k], "AND") ||
                                Is(t, s[k], "OR") || Is(t, s[k], "NOT")))
            return false;
        bool arithmetic = x.k == K::Op && (x.text == "+" || x.text == "-" || x.text == "*" || x.text == "/");
        if (!(x.k == K::Number || x.k == K::Bind || x.k == K::Ident || x.k == K::QIdent || x.k == K::Dot ||
              x.k == K::LParen || x.k == K::RParen || x.k == K::Comma || arithmetic))
            return false;
    }
    return true;
}

struct Clause {
    std::string word;
    int at;
};

// Rewrites one SELECT (from its SELECT keyword to the end of its block, all at
// the top level of `t`): outer joins written with (+), ROWNUM limits, the
// select list's headings and FOR UPDATE options.
// Whether the block groups by ROLLUP, CUBE or GROUPING SETS (a cheap look
// before the rewrite that needs it).
bool HasGroupingSets(const Toks& t)
{
    for (int i = 0; i < static_cast<int>(t.size()); ++i)
        if (t[i].k == K::Ident && (t[i].text.size() == 4 || t[i].text.size() == 6 || t[i].text.size() == 8) &&
            (Is(t, i, "CUBE") || Is(t, i, "ROLLUP") || Is(t, i, "GROUPING")))
            return true;
    return false;
}

Toks RewriteSelect(Toks block, bool alone)
{
    if (HasGroupingSets(block))
        block = OrderGroupedKeys(std::move(block));
    QueryOutline outline = Outline(block);
    Toks hierarchical;
    if (outline.connect_by.present())
        hierarchical = RewriteHierarchical(block, outline, alone);
    Toks& t = outline.connect_by.present() ? hierarchical : block;
    int n = static_cast<int>(t.size());
    std::vector<Clause> clauses;
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen)
            --depth;
        else if (depth == 0 && t[i].k == K::Ident && t[i].text.size() <= 7) {
            static const char* const plain[] = {"SELECT", "FROM", "WHERE", "HAVING", "CONNECT"};
            static const std::pair<const char*, const char*> paired[] = {
                {"GROUP", "BY"}, {"ORDER", "BY"}, {"FOR", "UPDATE"}, {"START", "WITH"}};
            const char* word = nullptr;
            for (const char* w : plain)
                if (Is(t, i, w))
                    word = w;
            for (const auto& [w, next] : paired)
                if (!word && Is(t, i, w) && Is(t, NextSig(t, i), next))
                    word = w;
            if (word)
                clauses.push_back({word, i});
        }
    }
    auto find = [&](const std::string& w) {
        for (auto& c : clauses)
            if (c.word == w)
                return c.at;
        return -1;
    };
    auto end_of = [&](int at) {
        for (auto& c : clauses)
            if (c.at > at)
                return c.at;
        return n;
    };
    int sel = find("SELECT");
    if (sel < 0)
        return t;
    int from = find("FROM");
    int where = find("WHERE");
    int forup = find("FOR");

    // Select list.
    int lb = NextSig(t, sel);
    while (lb < n && (t[lb].k == K::Comment || Is(t, lb, "DISTINCT") || Is(t, lb, "UNIQUE") || Is(t, lb, "ALL")))
        lb = NextSig(t, lb);
    int le = end_of(sel);

    if (!HasSig(t, lb, le) && from >= 0 && lb == from)
        return {Raw("SELECT \"SYS\".ora_raise(936, 'missing expression')", t[from].pos)};
    // Most blocks need no more than their headings: their tokens move on as
    // they are (copying them costs more than the rest of the rewrite).
    if (forup < 0 && PlainFromAndWhere(t, from, from >= 0 ? end_of(from) : n)) {
        Toks out;
        out.reserve(t.size() + 8);
        out.insert(out.end(), std::make_move_iterator(t.begin()), std::make_move_iterator(t.begin() + lb));
        if (lb < le) {
            Toks list = SelectList(t, lb, le, true);
            out.insert(out.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        }
        out.insert(out.end(), std::make_move_iterator(t.begin() + le), std::make_move_iterator(t.end()));
        return out;
    }
    Toks out = Slice(t, 0, lb);
    out.reserve(t.size() + 8);
    if (lb < le) {
        Toks list = SelectList(t, lb, le, false);
        out.insert(out.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
    }

    // FROM items and WHERE conditions.
    std::string limit;
    if (from >= 0) {
        int fe = end_of(from);
        std::vector<std::pair<int, int>> conds;
        int we = where >= 0 ? end_of(where) : -1;
        if (where >= 0) {
            int start = where + 1, d = 0;
            bool between = false;
            for (int i = where + 1; i < we; ++i) {
                if (t[i].k == K::LParen)
                    ++d;
                else if (t[i].k == K::RParen)
                    --d;
                else if (d == 0 && Is(t, i, "BETWEEN"))
                    between = true;
                else if (d == 0 && Is(t, i, "AND")) {
                    if (between) {
                        between = false;
                        continue;
                    }
                    conds.push_back({start, i});
                    start = i + 1;
                }
            }
            conds.push_back({start, we});
        }
        // ROWNUM <= n, ROWNUM < n, ROWNUM = 1 become a LIMIT; ROWNUM = 2 and
        // ROWNUM > 1 select nothing.
        std::vector<bool> dropped(conds.size(), false);
        for (size_t c = 0; c < conds.size(); ++c) {
            std::vector<int> s = SigIndexes(t, conds[c].first, conds[c].second);
            if (s.size() > 3 && Is(t, s[0], "ROWNUM") && t[s[1]].k == K::Op &&
                (t[s[1]].text == "<=" || t[s[1]].text == "<") && RownumBound(t, s)) {
                dropped[c] = true;
                limit = "\x01" + std::to_string(s[2]) + ":" + std::to_string(s.back()) + (t[s[1]].text == "<" ? "<" : "");
            } else if (s.size() == 3 && Is(t, s[0], "ROWNUM") && t[s[1]].k == K::Op &&
                (t[s[2]].k == K::Number || t[s[2]].k == K::Bind || RownumBound(t, s))) {
                const std::string& op = t[s[1]].text;
                bool whole = t[s[2]].k == K::Number && t[s[2]].text.find_first_not_of("0123456789") == std::string::npos;
                if ((op == "<=" || op == "<") && !whole) {
                    dropped[c] = true;
                    limit = "\x01" + std::to_string(s[2]) + ":" + std::to_string(s[2]) + (op == "<" ? "<" : "");
                } else if (op == "<=" || op == "<" || (op == "=" && t[s[2]].text == "1")) {
                    dropped[c] = true;
                    limit = t[s[2]].text;
                    if (op == "<")
                        limit = std::to_string(std::atol(t[s[2]].text.c_str()) - 1);
                } else if (t[s[2]].k == K::Number && (op == "=" || op == ">" || op == ">=")) {
                    // ROWNUM counts only rows that passed: a first row with
                    // ROWNUM 1 failing the test means no row ever passes.
                    double v = std::atof(t[s[2]].text.c_str());
                    bool all = (op == ">" && v < 1) || (op == ">=" && v <= 1);
                    dropped[c] = true;
                    if (!all)
                        limit = "0";
                }
            }
        }
        // Outer joins: a condition naming alias(+) moves into that table's ON.
        auto items = SplitCommas(t, from + 1, fe);
        std::vector<std::string> alias(items.size());
        bool joins = false;
        for (size_t k = 0; k < items.size(); ++k) {
            std::vector<int> s = SigIndexes(t, items[k].first, items[k].second);
            for (int i : s)
                if (Is(t, i, "JOIN"))
                    joins = true;
            if (!s.empty() && IsNameTok(t[s.back()]))
                alias[k] = NameOf(t[s.back()]);
        }
        // The server wants a name for every subquery in FROM; Oracle does not.
        std::vector<bool> unnamed(items.size(), false);
        for (size_t k = 0; k < items.size(); ++k) {
            int last = PrevSig(t, items[k].second);
            int first = NextSig(t, items[k].first - 1);
            if (last >= items[k].first && t[last].k == K::RParen && t[first].k == K::LParen &&
                Match(t, first) == last)
                unnamed[k] = true;
        }
        std::vector<std::vector<size_t>> on(items.size());
        bool any_outer = false;
        for (size_t c = 0; c < conds.size() && !joins; ++c) {
            std::string target;
            bool ok = true;
            for (int i = conds[c].first; i + 2 < conds[c].second; ++i) {
                if (t[i].k == K::LParen && t[NextSig(t, i)].k == K::Op && t[NextSig(t, i)].text == "+" &&
                    t[NextSig(t, NextSig(t, i))].k == K::RParen) {
                    int col = PrevSig(t, i);
                    int dot = PrevSig(t, col);
                    std::string a;
                    if (dot >= 0 && t[dot].k == K::Dot)
                        a = NameOf(t[PrevSig(t, dot)]);
                    else if (items.size() == 2)
                        a = "";
                    if (!target.empty() && a != target)
                        ok = false;
                    target = a;
                }
            }
            if (target.empty() || !ok)
                continue;
            for (size_t k = 0; k < items.size(); ++k)
                if (alias[k] == target) {
                    on[k].push_back(c);
                    dropped[c] = true;
                    any_outer = true;
                }
        }
        out.push_back(t[from]);
        bool where_done = false;
        // Oracle numbers the rows as the WHERE clause lets them through,
        // before grouping, DISTINCT and ORDER BY: the limit applies to the
        // one FROM item filtered, and the rest works on what it leaves.
        auto reorders = [&] {
            QueryOutline shape = outline.connect_by.present() ? Outline(t) : outline;
            return shape.order_by.present() || shape.group_by.present() || shape.distinct ||
                   HasAggregate(t, shape.list);
        };
        // The WHERE conditions left after ROWNUM, and the limit: the rows a
        // subquery numbers for the block around it.
        auto add_limited_where = [&] {
            bool any = false;
            for (size_t c = 0; c < conds.size(); ++c) {
                if (dropped[c])
                    continue;
                out.push_back(Raw(any ? " AND " : " WHERE "));
                Add(out, Slice(t, conds[c].first, conds[c].second));
                any = true;
            }
            Add(out, LimitClause(t, limit));
            limit.clear();
            std::fill(dropped.begin(), dropped.end(), true);
        };
        if (!limit.empty() && items.size() == 1 && !joins && !any_outer && reorders()) {
            std::vector<int> s = SigIndexes(t, items[0].first, items[0].second);
            Tok alias_tok = unnamed[0] ? Raw("\"SUBQUERY$1\"") : t[s.back()];
            out.push_back(Raw(" (SELECT * FROM "));
            Add(out, Slice(t, items[0].first, items[0].second));
            if (unnamed[0])
                out.push_back(Raw(" \"SUBQUERY$1\""));
            add_limited_where();
            out.push_back(Raw(") "));
            out.push_back(alias_tok);
            out.push_back(Space());
        } else if (!any_outer) {
            auto add_items = [&] {
                for (size_t k = 0; k < items.size(); ++k) {
                    if (k)
                        out.push_back(t[items[k].first - 1]);
                    Toks f = Slice(t, items[k].first, items[k].second);
                    out.insert(out.end(), f.begin(), f.end());
                    if (unnamed[k])
                        out.push_back(Raw(" \"SUBQUERY$" + std::to_string(k + 1) + "\" "));
                }
            };
            add_items();
            // The name of every row source, in order: a table or subquery
            // per comma item, and every side of an explicit JOIN.
            std::vector<Tok> names;
            bool named = true;
            for (size_t k = 0; k < items.size() && named; ++k) {
                if (unnamed[k]) {
                    names.push_back(Raw("\"SUBQUERY$" + std::to_string(k + 1) + "\""));
                    continue;
                }
                named = JoinedNames(t, items[k].first, items[k].second, names);
            }
            if (!limit.empty() && names.size() > 1 && named && reorders()) {
                // Several row sources: the first n rows of the join are picked
                // as whole rows in a subquery, and the block keeps its own
                // FROM items (so columns still come from their tables) matched
                // to that pick. Grouping and ordering then see only those rows.
                out.push_back(Raw(", (SELECT "));
                for (size_t k = 0; k < names.size(); ++k) {
                    if (k)
                        out.push_back(Raw(", "));
                    out.push_back(names[k]);
                    out.push_back(Raw(" AS \"ROW$" + std::to_string(k + 1) + "\""));
                }
                out.push_back(Raw(" FROM "));
                add_items();
                add_limited_where();
                out.push_back(Raw(") \"ROWNUM$\" "));
                out.push_back(Raw(" WHERE "));
                for (size_t k = 0; k < names.size(); ++k) {
                    if (k)
                        out.push_back(Raw(" AND "));
                    out.push_back(names[k]);
                    out.push_back(Raw(" IS NOT DISTINCT FROM \"ROWNUM$\".\"ROW$" + std::to_string(k + 1) + "\""));
                }
                out.push_back(Space());
                where_done = true;
            }
        } else {
            bool first = true;
            auto strip_plus = [&](int b, int e) {
                Toks r;
                for (int i = b; i < e; ++i) {
                    if (t[i].k == K::LParen && t[NextSig(t, i)].k == K::Op && t[NextSig(t, i)].text == "+") {
                        i = NextSig(t, NextSig(t, i));
                        continue;
                    }
                    r.push_back(t[i]);
                }
                return r;
            };
            for (size_t k = 0; k < items.size(); ++k) {
                if (!on[k].empty())
                    continue;
                if (!first)
                    out.push_back(Raw(" CROSS JOIN"));
                first = false;
                Toks f = Slice(t, items[k].first, items[k].second);
                out.insert(out.end(), f.begin(), f.end());
            }
            for (size_t k = 0; k < items.size(); ++k) {
                if (on[k].empty())
                    continue;
                out.push_back(Raw(" LEFT JOIN"));
                Toks f = Slice(t, items[k].first, items[k].second);
                out.insert(out.end(), f.begin(), f.end());
                out.push_back(Raw(" ON "));
                for (size_t c = 0; c < on[k].size(); ++c) {
                    if (c)
                        out.push_back(Raw(" AND "));
                    Toks cond = strip_plus(conds[on[k][c]].first, conds[on[k][c]].second);
                    out.push_back(Raw("("));
                    out.insert(out.end(), cond.begin(), cond.end());
                    out.push_back(Raw(")"));
                }
            }
            out.push_back(Space());
        }
        if (where >= 0 && where_done) {
            Toks rest = Slice(t, we, forup >= 0 ? forup : n);
            out.insert(out.end(), rest.begin(), rest.end());
        } else if (where >= 0) {
            bool any = false;
            for (size_t c = 0; c < conds.size(); ++c) {
                if (dropped[c])
                    continue;
                out.push_back(any ? Raw(" AND ") : Tok{t[where]});
                Toks cond = Slice(t, conds[c].first, conds[c].second);
                if (!any)
                    out.push_back(Space());
                out.insert(out.end(), cond.begin(), cond.end());
                any = true;
            }
            if (!any)
                out.push_back(Space());
            Toks rest = Slice(t, we, forup >= 0 ? forup : n);
            out.insert(out.end(), rest.begin(), rest.end());
        } else {
            Toks rest = Slice(t, fe, forup >= 0 ? forup : n);
            out.insert(out.end(), rest.begin(), rest.end());
        }
    } else {
        Toks rest = Slice(t, le, forup >= 0 ? forup : n);
        out.insert(out.end(), rest.begin(), rest.end());
    }
    Add(out, LimitClause(t, limit));
    if (forup >= 0) {
        // FOR UPDATE [OF columns] [NOWAIT | WAIT n | SKIP LOCKED]: the server
        // locks whole rows of the tables, so the column list goes.
        int upd = NextSig(t, forup);
        out.insert(out.end(), t.begin() + forup, t.begin() + upd + 1);
        for (int i = upd + 1; i < n; ++i) {
            if (Is(t, i, "OF")) {
                int j = NextSig(t, i);
                while (j < n && !Is(t, j, "NOWAIT") && !Is(t, j, "WAIT") && !Is(t, j, "SKIP"))
                    j = NextSig(t, j);
                i = j - 1;
                continue;
            }
            if (Is(t, i, "WAIT")) {
                i = NextSig(t, i);
                continue;
            }
            out.push_back(t[i]);
        }
    }
    return out;
}

// JOIN (subquery) without an alias: Oracle allows it, the server wants a
// name, and the ROWNUM rewrite needs every join side named.
void NameJoinedSubqueries(Toks& t)
{
    int n = static_cast<int>(t.size());
    std::vector<int> at;
    int depth = 0;
    for (int i = 0; i < n; ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen)
            --depth;
        else if (depth == 0 && Is(t, i, "JOIN")) {
            int open = NextSig(t, i);
            if (open >= n || t[open].k != K::LParen || !Is(t, NextSig(t, open), "SELECT"))
                continue;
            int close = Match(t, open);
            int next = NextSig(t, close);
            if (next >= n || Is(t, next, "ON") || Is(t, next, "USING") || Is(t, next, "JOIN") ||
                Is(t, next, "WHERE") || Is(t, next, "INNER") || Is(t, next, "LEFT") || Is(t, next, "RIGHT") ||
                Is(t, next, "FULL") || Is(t, next, "CROSS") || Is(t, next, "NATURAL") || Is(t, next, "GROUP") ||
                Is(t, next, "ORDER") || Is(t, next, "CONNECT") || Is(t, next, "START") || t[next].k == K::Comma ||
                t[next].k == K::RParen)
                at.push_back(close);
        }
    }
    for (size_t k = at.size(); k-- > 0;) {
        t.insert(t.begin() + at[k] + 1,
                 {Space(), Tok{K::QIdent, "\"SUBQUERY$J" + std::to_string(k + 1) + "\"", -1}});
    }
}

bool IsSetOp(const Toks& t, int i)
{
    if (t[i].k != K::Ident || t[i].text.size() < 5 || t[i].text.size() > 9)
        return false;
    return Is(t, i, "UNION") || Is(t, i, "INTERSECT") || Is(t, i, "MINUS") || Is(t, i, "EXCEPT");
}

// Rewrites every query block of `t`, innermost first. Takes `t` by value and
// moves its tokens on: copying every token's text costs more than the rewrite.
Toks Blocks(Toks t)
{
    // Most parentheses hold arguments, not queries: nothing to do there.
    bool any_select = false;
    for (int i = 0; i < static_cast<int>(t.size()) && !any_select; ++i)
        any_select = Is(t, i, "SELECT");
    if (!any_select)
        return t;
    // One SELECT and no subquery (the usual query): the block is rewritten
    // where it stands, its tokens moved rather than copied.
    int selects = 0, only = -1, level = 0;
    for (int i = 0; i < static_cast<int>(t.size()) && selects < 2; ++i) {
        if (t[i].k == K::LParen)
            ++level;
        else if (t[i].k == K::RParen)
            --level;
        else if (t[i].k == K::Ident && t[i].text.size() == 6 && Is(t, i, "SELECT")) {
            ++selects;
            only = level == 0 ? i : -1;
        }
    }
    if (selects == 1 && only >= 0) {
        bool joins = false;
        for (int i = only; i < static_cast<int>(t.size()) && !joins; ++i)
            joins = t[i].k == K::Ident && t[i].text.size() == 4 && Is(t, i, "JOIN");
        if (only == 0 && !joins)
            return RewriteSelect(std::move(t), true);
        Toks block(std::make_move_iterator(t.begin() + only), std::make_move_iterator(t.end()));
        if (joins)
            NameJoinedSubqueries(block);
        Toks r = RewriteSelect(std::move(block), true);
        t.resize(only);
        t.insert(t.end(), std::make_move_iterator(r.begin()), std::make_move_iterator(r.end()));
        return t;
    }
    Toks flat;
    flat.reserve(t.size());
    int n = static_cast<int>(t.size());
    for (int i = 0; i < n; ++i) {
        if (t[i].k == K::LParen) {
            int close = Match(t, i);
            bool query = false;
            for (int j = i + 1; j < close && !query; ++j)
                query = Is(t, j, "SELECT");
            if (!query) {
                flat.insert(flat.end(), std::make_move_iterator(t.begin() + i),
                            std::make_move_iterator(t.begin() + std::min(close + 1, n)));
                i = close;
                continue;
            }
            Toks inner = Blocks(Toks(std::make_move_iterator(t.begin() + i + 1),
                                     std::make_move_iterator(t.begin() + close)));
            flat.push_back(std::move(t[i]));
            flat.insert(flat.end(), std::make_move_iterator(inner.begin()), std::make_move_iterator(inner.end()));
            if (close < n)
                flat.push_back(std::move(t[close]));
            i = close;
        } else {
            flat.push_back(std::move(t[i]));
        }
    }
    // Split at set operators; each piece from its SELECT on is one block.
    Toks out;
    out.reserve(flat.size() + 8);
    int m = static_cast<int>(flat.size());
    int start = 0, depth = 0;
    bool alone = true;
    for (int i = 0; i < m; ++i) {
        if (flat[i].k == K::LParen)
            ++depth;
        else if (flat[i].k == K::RParen)
            --depth;
        else if (depth == 0 && IsSetOp(flat, i))
            alone = false;
    }
    depth = 0;
    auto piece = [&](int b, int e) {
        int sel = -1, d = 0;
        for (int i = b; i < e; ++i) {
            if (flat[i].k == K::LParen)
                ++d;
            else if (flat[i].k == K::RParen)
                --d;
            else if (d == 0 && Is(flat, i, "SELECT")) {
                sel = i;
                break;
            }
        }
        if (sel < 0) {
            out.insert(out.end(), flat.begin() + b, flat.begin() + e);
            return;
        }
        out.insert(out.end(), flat.begin() + b, flat.begin() + sel);
        Toks r;
        bool joins = false;
        for (int i = sel; i < e && !joins; ++i)
            joins = Is(flat, i, "JOIN");
        if (joins) {
            Toks block = Slice(flat, sel, e);
            NameJoinedSubqueries(block);
            r = RewriteSelect(block, alone);
        } else {
            r = sel == 0 && e == m ? RewriteSelect(flat, alone) : RewriteSelect(Slice(flat, sel, e), alone);
        }
        out.insert(out.end(), std::make_move_iterator(r.begin()), std::make_move_iterator(r.end()));
    };
    for (int i = 0; i < m; ++i) {
        if (flat[i].k == K::LParen)
            ++depth;
        else if (flat[i].k == K::RParen)
            --depth;
        else if (depth == 0 && IsSetOp(flat, i)) {
            piece(start, i);
            out.push_back(flat[i]);
            start = i + 1;
        }
    }
    piece(start, m);
    return out;
}

// ---------------------------------------------------------------- statements

StatementType TypeOf(const std::string& word)
{
    if (word == "SELECT" || word == "WITH")
        return StatementType::Select;
    if (word == "UPDATE")
        return StatementType::Update;
    if (word == "DELETE")
        return StatementType::Delete;
    if (word == "INSERT" || word == "MERGE")
        return StatementType::Insert;
    if (word == "CREATE")
        return StatementType::Create;
    if (word == "DROP")
        return StatementType::Drop;
    if (word == "ALTER")
        return StatementType::Alter;
    if (word == "BEGIN")
        return StatementType::Begin;
    if (word == "DECLARE")
        return StatementType::Declare;
    if (word == "CALL")
        return StatementType::Call;
    return StatementType::Unknown;
}

void Fixed(Translation& tr, const std::string& text, int pos = 0)
{
    tr.text = text;
    tr.anchors = {{0, pos}};
}

// COMMIT [WORK] [COMMENT '...'] [WRITE ...], ROLLBACK [WORK] [TO [SAVEPOINT] x],
// SAVEPOINT x, SET TRANSACTION ...: true when `t` is one of them.
bool TransactionStatement(const Toks& t, const std::vector<int>& s, Translation& tr)
{
    auto U = [&](size_t k) { return k < s.size() && t[s[k]].k == K::Ident ? Upper(t[s[k]].text) : std::string(); };
    size_t n = s.size();
    while (n > 0 && t[s[n - 1]].k == K::Semi)
        --n;
    auto quoted = [&](size_t k) { return QuotedName(NameOf(t[s[k]])); };
    using TC = TransactionControl;
    if (U(0) == "COMMIT") {
        tr.transaction = TC::Commit;
        Fixed(tr, "COMMIT", t[s[0]].pos);
        return true;
    }
    if (U(0) == "ROLLBACK") {
        size_t k = U(1) == "WORK" ? 2 : 1;
        if (k >= n) {
            tr.transaction = TC::Rollback;
            Fixed(tr, "ROLLBACK", t[s[0]].pos);
            return true;
        }
        if (U(k) == "TO") {
            k += U(k + 1) == "SAVEPOINT" ? 2 : 1;
            if (k + 1 == n && IsNameTok(t[s[k]])) {
                tr.transaction = TC::RollbackTo;
                tr.savepoint = NameOf(t[s[k]]);
                Fixed(tr, "ROLLBACK TO SAVEPOINT " + quoted(k), t[s[0]].pos);
                return true;
            }
        }
        return false;
    }
    if (U(0) == "SAVEPOINT" && n == 2 && IsNameTok(t[s[1]])) {
        tr.transaction = TC::Savepoint;
        tr.savepoint = NameOf(t[s[1]]);
        Fixed(tr, "SAVEPOINT " + quoted(1), t[s[0]].pos);
        return true;
    }
    if (U(0) == "SET" && U(1) == "TRANSACTION") {
        // The server knows the access mode and the isolation level; a name
        // and a rollback segment mean nothing to it.
        std::string words;
        for (size_t k = 2; k < n; ++k) {
            if (U(k) == "NAME") {
                ++k;
                continue;
            }
            if (U(k) == "USE") {
                k += 3;
                continue;
            }
            if (t[s[k]].k == K::Ident)
                words += " " + U(k);
        }
        static const std::set<std::string> known = {"", " READ ONLY", " READ WRITE", " ISOLATION LEVEL SERIALIZABLE",
                                                     " ISOLATION LEVEL READ COMMITTED"};
        if (!known.count(words))
            return false;
        tr.transaction = TC::SetTransaction;
        Fixed(tr, words.empty() ? "" : "SET TRANSACTION" + words, t[s[0]].pos);
        return true;
    }
    return false;
}

// Statements about users, sessions and synonyms, which have no server
// counterpart of the same shape. True when handled.
bool Special(const Toks& t, const std::vector<int>& s, Translation& tr, SessionState& session)
{
    auto U = [&](size_t k) { return k < s.size() && t[s[k]].k == K::Ident ? Upper(t[s[k]].text) : std::string(); };
    auto name = [&](size_t k) { return k < s.size() ? NameOf(t[s[k]]) : std::string(); };
    auto lit = [](const std::string& v) { return v.empty() ? std::string("NULL") : SqlLiteral(v); };
    // Queries and data changes, most statements, are none of these.
    if (s.empty() || !(Is(t, s[0], "ALTER") || Is(t, s[0], "CREATE") || Is(t, s[0], "DROP") ||
                       Is(t, s[0], "GRANT") || Is(t, s[0], "REVOKE")))
        return false;
    if (U(0) == "ALTER" && U(1) == "SESSION" && U(2) == "SET") {
        std::string param = U(3);
        std::string value = s.size() > 5 ? name(5) : "";
        tr.type = StatementType::Alter;
        if (param == "NLS_DATE_FORMAT") {
            session.nls_date_format = value;
            Fixed(tr, "SELECT \"SYS\".ora_set_date_format(" + SqlLiteral(value) + ")");
            return true;
        }
        if (param == "NLS_TIMESTAMP_FORMAT") {
            session.nls_timestamp_format = value;
            Fixed(tr, "SELECT set_config('sandbox.nls_timestamp_format', " + SqlLiteral(value) + ", false)");
            return true;
        }
        if (param == "NLS_TIMESTAMP_TZ_FORMAT") {
            Fixed(tr, "SELECT set_config('sandbox.nls_timestamp_tz_format', " + SqlLiteral(value) + ", false)");
            return true;
        }
        if (param == "PLSQL_WARNINGS" && !plsql::NormalizeWarnings(value, session.plsql_warnings)) {
            Fixed(tr, "SELECT \"SYS\".plsql$fail(2248, 'invalid option for ALTER SESSION')");
            return true;
        }
        if (param == "PLSQL_DEBUG")
            session.plsql_debug = value == "TRUE";
        if (param == "CURRENT_SCHEMA") {
            // Unqualified names of later statements, DDL included, are that
            // schema's; the rights stay the login's. The client gives the
            // former schema back when the server refuses the statement.
            session.user = value;
            Fixed(tr, "SELECT CASE WHEN EXISTS (SELECT FROM \"SYS\".\"ALL_USERS\" u WHERE u.\"USERNAME\" = " +
                          SqlLiteral(value) + ") THEN set_config('search_path', " +
                          SqlLiteral("\"" + value + "\", \"PUBLIC\", \"SYS\", oracle, pg_catalog, public") +
                          ", false) ELSE \"SYS\".ora_raise(1435, 'user does not exist')::text END");
            return true;
        }
        tr.local_only = true;
        Fixed(tr, "");
        return true;
    }
    if (AccountStatement(t, s, tr))
        return true;
    // ALTER VIEW [o.]v COMPILE: the server keeps its views valid, so the
    // compile only checks that the view is there.
    if (U(0) == "ALTER" && U(1) == "VIEW" && s.size() >= 4 && U(s.size() - 1) == "COMPILE") {
        std::string owner, view = name(2);
        if (s.size() >= 6 && t[s[3]].k == K::Dot) {
            owner = name(2);
            view = name(4);
        }
        tr.type = StatementType::Alter;
        Fixed(tr, "SELECT \"SYS\".compile_view(" + lit(owner) + ", " + SqlLiteral(view) + ")");
        return true;
    }
    if (U(0) == "DROP" && U(1) == "USER" && s.size() >= 3) {
        tr.type = StatementType::Drop;
        Fixed(tr, "SELECT \"SYS\".drop_user(" + SqlLiteral(name(2)) + ", " +
                      (U(3) == "CASCADE" ? "true" : "false") + ")");
        return true;
    }
    // CREATE [OR REPLACE] [PUBLIC] SYNONYM [o.]s FOR [o.]t
    size_t k = 1;
    bool replace = false, pub = false;
    if (U(0) == "CREATE" && U(1) == "OR" && U(2) == "REPLACE") {
        replace = true;
        k = 3;
    }
    if (U(0) == "CREATE" && U(k) == "PUBLIC") {
        pub = true;
        ++k;
    }
    if (U(0) == "CREATE" && U(k) == "SYNONYM") {
        ++k;
        std::string owner = pub ? "PUBLIC" : "", syn = name(k);
        if (k + 1 < s.size() && t[s[k + 1]].k == K::Dot) {
            owner = name(k);
            syn = name(k + 2);
            k += 2;
        }
        ++k;  // FOR
        std::string towner, table = name(k + 1);
        size_t after = k + 2;
        if (k + 2 < s.size() && t[s[k + 2]].k == K::Dot) {
            towner = name(k + 1);
            table = name(k + 3);
            after = k + 4;
        }
        tr.type = StatementType::Create;
        // FOR [o.]t@link: a synonym for a table of another database.
        if (after + 1 < s.size() && t[s[after]].k == K::Op && t[s[after]].text == "@") {
            std::string link = name(after + 1);
            for (size_t j = after + 2; j + 1 < s.size() && t[s[j]].k == K::Dot; j += 2)
                link += "." + name(j + 1);
            Fixed(tr, "SELECT \"SYS\".create_remote_synonym(" + lit(owner) + ", " + lit(syn) + ", " + lit(towner) +
                          ", " + lit(table) + ", " + lit(link) + ", " + (replace ? "true" : "false") + ")");
            return true;
        }
        Fixed(tr, "SELECT \"SYS\".create_synonym(" + lit(owner) + ", " + lit(syn) + ", " + lit(towner) +
                      ", " + lit(table) + ", " + (replace ? "true" : "false") + ")");
        return true;
    }
    if (U(0) == "DROP" && (U(1) == "SYNONYM" || (U(1) == "PUBLIC" && U(2) == "SYNONYM"))) {
        size_t at = U(1) == "PUBLIC" ? 3 : 2;
        std::string owner = U(1) == "PUBLIC" ? "PUBLIC" : "", syn = name(at);
        if (at + 1 < s.size() && t[s[at + 1]].k == K::Dot) {
            owner = name(at);
            syn = name(at + 2);
        }
        tr.type = StatementType::Drop;
        Fixed(tr, "SELECT \"SYS\".drop_synonym(" + lit(owner) + ", " + SqlLiteral(syn) + ")");
        return true;
    }
    return false;
}

// DDL clauses about storage that the server has no use for.
Toks DropStorageClauses(const Toks& t)
{
    Toks out;
    int n = static_cast<int>(t.size());
    static const std::set<std::string> flags = {"LOGGING",  "NOLOGGING",  "COMPRESS", "NOCOMPRESS",
                                                "NOPARALLEL", "MONITORING", "NOMONITORING", "ENABLE",
                                                "NOFORCE", "FORCE", "PURGE", "NOCACHE", "NOORDER"};
    for (int i = 0; i < n; ++i) {
        std::string u = t[i].k == K::Ident ? Upper(t[i].text) : "";
        int nx = NextSig(t, i);
        if (u == "TABLESPACE") {
            i = nx;
            continue;
        }
        // NESTED TABLE c STORE AS name [RETURN [AS] LOCATOR | VALUE]: the
        // column's array holds the elements; there is no storage table.
        if (u == "NESTED" && Is(t, nx, "TABLE") && Is(t, NextSig(t, NextSig(t, nx)), "STORE")) {
            int as = NextSig(t, NextSig(t, NextSig(t, nx)));
            int end = Is(t, as, "AS") ? NextSig(t, as) : as;
            int ret = NextSig(t, end);
            if (Is(t, ret, "RETURN")) {
                int how = Is(t, NextSig(t, ret), "AS") ? NextSig(t, NextSig(t, ret)) : NextSig(t, ret);
                if (Is(t, how, "LOCATOR") || Is(t, how, "VALUE"))
                    end = how;
            }
            i = end;
            continue;
        }
        if ((u == "PCTFREE" || u == "PCTUSED" || u == "INITRANS" || u == "MAXTRANS") && nx < n &&
            t[nx].k == K::Number) {
            i = nx;
            continue;
        }
        if (u == "STORAGE" && nx < n && t[nx].k == K::LParen) {
            i = Match(t, nx);
            continue;
        }
        // SEGMENT CREATION IMMEDIATE|DEFERRED and COMPUTE STATISTICS, as the
        // metadata package writes them into table and index DDL.
        if (u == "SEGMENT" && Is(t, nx, "CREATION")) {
            int kind = NextSig(t, nx);
            if (Is(t, kind, "IMMEDIATE") || Is(t, kind, "DEFERRED")) {
                i = kind;
                continue;
            }
        }
        if (u == "COMPUTE" && Is(t, nx, "STATISTICS")) {
            i = nx;
            continue;
        }
        if (u == "BITMAP" && Is(t, nx, "INDEX"))
            continue;
        if (u == "USING" && Is(t, nx, "INDEX")) {
            i = nx;
            continue;
        }
        // DROP TABLE ... CASCADE CONSTRAINTS, also written CASCADE CONSTRAINT.
        if ((u == "CONSTRAINTS" || (u == "CONSTRAINT" && Is(t, 0, "DROP"))) && !out.empty() &&
            Is(t, PrevSig(t, i), "CASCADE"))
            continue;
        if (u == "ORDER" && !Is(t, nx, "BY") && Is(t, 0, "CREATE"))
            continue;
        if (flags.count(u) && !(u == "ENABLE" && nx < n && t[nx].k == K::LParen) &&
            !(u == "FORCE" && !Is(t, nx, "VIEW")))
            continue;
        if (u == "NOCYCLE" || u == "NOMAXVALUE" || u == "NOMINVALUE") {
            out.push_back(Raw("NO " + u.substr(2), t[i].pos));
            continue;
        }
        if (u == "MAXVALUE" && nx < n && t[nx].k == K::Number && t[nx].text.size() > 18) {
            out.push_back(t[i]);
            out.push_back(Space());
            out.push_back(Raw("9223372036854775807", t[nx].pos));
            i = nx;
            continue;
        }
        out.push_back(t[i]);
    }
    return out;
}

// CREATE TABLE t (...) gets the ROWID column; ALTER TABLE ADD/MODIFY (a, b)
// become one action per column.
Toks TableDdl(const Toks& t, const std::vector<int>& s)
{
    auto U = [&](size_t k) { return k < s.size() && t[s[k]].k == K::Ident ? Upper(t[s[k]].text) : std::string(); };
    size_t k = 1;
    if (U(0) == "CREATE") {
        if (U(1) == "GLOBAL" && U(2) == "TEMPORARY")
            k = 3;
        if (U(k) != "TABLE")
            return t;
        size_t open = k + 2;
        if (open < s.size() && t[s[open]].k == K::Dot)
            open += 2;
        if (open >= s.size() || t[s[open]].k != K::LParen)
            return t;
        int close = Match(t, s[open]);
        // CREATE TABLE t (a, b) AS SELECT names the query's columns; the
        // server gives such a table its row identity once it is made.
        if (CtasQueryAt(t, NextSig(t, close)) >= 0)
            return t;
        Toks out = Slice(t, 0, close);
        out.push_back(Raw(", \"ROWID\" \"SYS\".\"ROWID\" UNIQUE"));
        out.insert(out.end(), t.begin() + close, t.end());
        return out;
    }
    if (U(0) != "ALTER" || U(1) != "TABLE")
        return t;
    Toks out;
    int n = static_cast<int>(t.size());
    // Oracle takes several column clauses in one statement (ADD (...) MODIFY
    // (...)); the server wants its actions separated by commas.
    bool actions = false;
    auto next_action = [&]() {
        if (actions)
            out.push_back(Raw(", "));
        actions = true;
    };
    for (int i = 0; i < n; ++i) {
        std::string u = t[i].k == K::Ident ? Upper(t[i].text) : "";
        int nx = NextSig(t, i);
        if (u == "DROP" && nx < n && t[nx].k == K::LParen) {
            next_action();
            int close = Match(t, nx);
            auto parts = SplitCommas(t, nx + 1, close);
            for (size_t q = 0; q < parts.size(); ++q) {
                out.push_back(Raw(q ? ", DROP COLUMN " : "DROP COLUMN ", t[i].pos));
                Toks col = Slice(t, parts[q].first, parts[q].second);
                out.insert(out.end(), col.begin(), col.end());
            }
            i = close;
            continue;
        }
        if ((u == "ADD" || u == "MODIFY") && nx < n) {
            int close = t[nx].k == K::LParen ? Match(t, nx) : -1;
            int b = close >= 0 ? nx + 1 : nx;
            int e = close >= 0 ? close : n;
            int first = NextSig(t, b - 1);
            if (u == "ADD" && (Is(t, first, "CONSTRAINT") || Is(t, first, "PRIMARY") || Is(t, first, "UNIQUE") ||
                               Is(t, first, "FOREIGN") || Is(t, first, "CHECK"))) {
                next_action();
                out.push_back(t[i]);
                continue;
            }
            next_action();
            auto parts = SplitCommas(t, b, e);
            for (size_t p = 0; p < parts.size(); ++p) {
                if (p)
                    out.push_back(Raw(", "));
                auto [pb, pe] = parts[p];
                if (u == "ADD") {
                    out.push_back(Raw("ADD COLUMN ", t[i].pos));
                    Toks col = Slice(t, pb, pe);
                    out.insert(out.end(), col.begin(), col.end());
                    continue;
                }
                // MODIFY col [type] [DEFAULT x] [NULL | NOT NULL]
                int c = NextSig(t, pb - 1);
                std::vector<Tok> type, deflt;
                std::string null_rule;
                int j = NextSig(t, c);
                while (j < pe) {
                    if (Is(t, j, "NOT") && Is(t, NextSig(t, j), "NULL")) {
                        null_rule = "SET NOT NULL";
                        j = NextSig(t, NextSig(t, j));
                    } else if (Is(t, j, "NULL")) {
                        null_rule = "DROP NOT NULL";
                        j = NextSig(t, j);
                    } else if (Is(t, j, "DEFAULT")) {
                        j = NextSig(t, j);
                        // DEFAULT NULL: the first word is the default, not a null rule.
                        bool first = true;
                        while (j < pe && (first || (!Is(t, j, "NOT") && !Is(t, j, "NULL")))) {
                            first = first && !Sig(t[j]);
                            deflt.push_back(t[j]);
                            ++j;
                        }
                    } else {
                        type.push_back(t[j]);
                        ++j;
                    }
                }
                bool any = false;
                auto action = [&](const std::string& what) {
                    if (any)
                        out.push_back(Raw(", "));
                    out.push_back(Raw("ALTER COLUMN ", t[i].pos));
                    out.push_back(t[c]);
                    out.push_back(Raw(" " + what + " "));
                    any = true;
                };
                if (!type.empty()) {
                    action("TYPE");
                    out.insert(out.end(), type.begin(), type.end());
                }
                if (!deflt.empty()) {
                    action("SET DEFAULT");
                    out.insert(out.end(), deflt.begin(), deflt.end());
                }
                if (!null_rule.empty())
                    action(null_rule);
            }
            i = close >= 0 ? close : n;
            continue;
        }
        out.push_back(t[i]);
    }
    return out;
}

// RETURNING ... INTO :a, :b: the values come back as the statement's one row.
void ReturningInto(Toks& t, Translation& tr, std::set<int>& skip)
{
    int n = static_cast<int>(t.size());
    int ret = -1;
    for (int i = 0; i < n; ++i)
        if (Is(t, i, "RETURNING") || Is(t, i, "RETURN"))
            ret = i;
    if (ret < 0)
        return;
    int into = -1, depth = 0;
    for (int i = ret; i < n; ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen)
            --depth;
        else if (depth == 0 && Is(t, i, "INTO"))
            into = i;
    }
    if (into < 0)
        return;
    t[ret].text = "RETURNING";
    // ROWID in the returning list reads the row identity column.
    for (int i = ret + 1; i < into; ++i)
        if (Is(t, i, "ROWID") && !(PrevSig(t, i) >= 0 && t[PrevSig(t, i)].k == K::Dot))
            t[i] = Raw("\"ROWID\"::text", t[i].pos);
    for (int i = into + 1; i < n; ++i)
        if (t[i].k == K::Bind) {
            tr.into.push_back(t[i].text);
            skip.insert(i);
        }
    for (int i = into; i < n; ++i)
        if (t[i].k != K::Bind)
            t[i] = Tok{K::Space, "", -1};
    tr.returns_rows = true;
}

// DELETE t WHERE ... -> DELETE FROM t WHERE ...
void DeleteFrom(Toks& t)
{
    int d = NextSig(t, -1);
    int nx = NextSig(t, d);
    while (nx < static_cast<int>(t.size()) && t[nx].k == K::Comment)
        nx = NextSig(t, nx);
    if (nx < static_cast<int>(t.size()) && !Is(t, nx, "FROM"))
        t.insert(t.begin() + nx, Raw("FROM "));
}

// UPDATE t x SET x.a = 1: the server wants the columns of SET unqualified.
void UnqualifySet(Toks& t)
{
    int n = static_cast<int>(t.size());
    int set = -1, depth = 0;
    for (int i = 0; i < n; ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen)
            --depth;
        else if (depth == 0 && Is(t, i, "SET")) {
            set = i;
            break;
        }
    }
    if (set < 0)
        return;
    int end = n;
    depth = 0;
    for (int i = set + 1; i < n; ++i) {
        if (t[i].k == K::LParen)
            ++depth;
        else if (t[i].k == K::RParen)
            --depth;
        else if (depth == 0 && (Is(t, i, "WHERE") || Is(t, i, "RETURNING") || Is(t, i, "RETURN"))) {
            end = i;
            break;
        }
    }
    for (auto [b, e] : SplitCommas(t, set + 1, end)) {
        int a = NextSig(t, b - 1);
        int dot = NextSig(t, a);
        int col = NextSig(t, dot);
        int eq = NextSig(t, col);
        if (a < e && IsNameTok(t[a]) && dot < e && t[dot].k == K::Dot && col < e && IsNameTok(t[col]) && eq < e &&
            t[eq].k == K::Op && t[eq].text == "=") {
            t[a] = Tok{K::Space, "", -1};
            t[dot] = Tok{K::Space, "", -1};
        }
    }
}

// ---------------------------------------------------------------- blocks

// BEGIN step; step; ... END; where each step is ":x := expression", a call
// or NULL. It becomes one SELECT whose row carries the assigned binds.
// A step that assigns a bind nothing computed: `:x := value`. Calls of
// built-in packages stay in the one query whatever their arguments.
bool PlainValues(const Toks& t, const std::vector<int>& ss)
{
    if (ss.size() >= 2 && t[ss[0]].k == K::Bind && t[ss[1]].k == K::Op && t[ss[1]].text == ":=")
        return ss.size() == 3 && (t[ss[2]].k == K::Bind || t[ss[2]].k == K::String || t[ss[2]].k == K::Number ||
                                  Is(t, ss[2], "NULL"));
    return true;
}

// A step of a simple block whose built-in call only PL/SQL's analysis can
// judge: DBMS_OUTPUT.PUT_LINE or PUT given a BOOLEAN or not exactly one
// argument, or a call given a BOOLEAN or a call (SYSDATE, USER, f(x)) whose
// type may not fit. A package's constant among the arguments
// (DBMS_METADATA.SESSION_TRANSFORM) keeps the call here: only the query
// knows it.
bool BuiltinCallNeedsPlsql(const Toks& t, const std::vector<int>& ss)
{
    static const std::set<std::string> comparisons = {"=", "<", ">", "<=", ">=", "<>", "!=", "~=", "^="};
    auto boolean = [&](int a) {
        return Is(t, a, "TRUE") || Is(t, a, "FALSE") || Is(t, a, "AND") || Is(t, a, "OR") || Is(t, a, "NOT") ||
               Is(t, a, "IS") || Is(t, a, "LIKE") || Is(t, a, "BETWEEN") ||
               (t[a].k == K::Op && comparisons.count(t[a].text));
    };
    for (size_t q = 0; q + 3 < ss.size(); ++q) {
        // Only packages whose routines the PL/SQL path calls itself.
        if (!(IsNameTok(t[ss[q]]) && t[ss[q + 1]].k == K::Dot && t[ss[q + 3]].k == K::LParen &&
              (plsql::IsBuiltinPackage(Upper(t[ss[q]].text)) || plsql::IsSysFunctionPackage(Upper(t[ss[q]].text)))))
            continue;
        int open = ss[q + 3], close = Match(t, open);
        bool output = Is(t, ss[q], "DBMS_OUTPUT") && (Is(t, ss[q + 2], "PUT_LINE") || Is(t, ss[q + 2], "PUT"));
        if (output && (!HasSig(t, open + 1, close) || SplitCommas(t, open + 1, close).size() != 1))
            return true;
        bool dotted = false, truth = false, called = false;
        for (int a = open + 1; a < close; ++a) {
            if (t[a].k == K::Dot)
                dotted = true;
            else if (boolean(a))
                truth = true;
            else if (IsNameTok(t[a]) && !Is(t, a, "NULL") && !(NextSig(t, a) < close && t[NextSig(t, a)].text == "=>"))
                called = true;
        }
        // PUT_LINE takes no BOOLEAN whatever else the argument names.
        if ((truth && (output || !dotted)) || (called && !dotted))
            return true;
    }
    return false;
}

bool AnonymousBlock(const Toks& t, const SessionState& session, Translation& tr)
{
    auto s = SigIndexes(t);
    if (s.size() < 3 || !Is(t, s[0], "BEGIN"))
        return false;
    size_t last = s.size() - 1;
    if (t[s[last]].k == K::Semi)
        --last;
    if (!Is(t, s[last], "END"))
        return false;
    int body_b = s[0] + 1, body_e = s[last];
    // Every step ends in a semicolon: nothing may follow the last one.
    auto steps = SplitTop(t, body_b, body_e, K::Semi);
    if (HasSig(t, steps.back().first, steps.back().second))
        return false;
    steps.pop_back();
    std::set<int> none;
    std::vector<std::string> from;
    std::vector<std::pair<std::string, std::string>> values;  // bind -> expression
    int step_no = 0;
    for (auto [b, e] : steps) {
        std::vector<int> ss = SigIndexes(t, b, e);
        if (ss.empty() || (ss.size() == 1 && Is(t, ss[0], "NULL")))
            continue;
        // One query runs every step at once, in no set order and with no
        // line of the block: a bind assigned a computed value goes to the
        // block's procedure, which keeps the output before an error and its
        // ORA-06512 line.
        if (session.runs_block_procedures && !PlainValues(t, ss))
            return false;
        // pkg.name without parentheses is a package variable or function
        // (no query here names a table): the PL/SQL path reads it.
        bool query = false;
        for (int q : ss)
            query = query || Is(t, q, "SELECT");
        for (size_t q = 0; !query && q + 2 < ss.size(); ++q)
            if (t[ss[q]].k == K::Ident && t[ss[q + 1]].k == K::Dot && t[ss[q + 2]].k == K::Ident &&
                !Packages().count(Upper(t[ss[q]].text)) && !Is(t, ss[q], "SYS") &&
                (q + 3 >= ss.size() || t[ss[q + 3]].k != K::LParen) && (q == 0 || t[ss[q - 1]].k != K::Dot))
                return false;
        // SQLERRM(n) and SQLCODE are PL/SQL's alone.
        for (int q : ss)
            if (Is(t, q, "SQLERRM") || Is(t, q, "SQLCODE"))
                return false;
        // A client that runs block procedures has the PL/SQL path refuse a
        // built-in's call it has no overload for (PLS-00306) before anything
        // runs: a BOOLEAN value, a call as an argument (SYSDATE, USER, f(x))
        // whose type may not fit, another count of PUT_LINE's arguments.
        if (session.runs_block_procedures && BuiltinCallNeedsPlsql(t, ss))
            return false;
        // A bare name is a function called without arguments: so is it too.
        for (size_t q = 0; !query && q < ss.size(); ++q)
            if ((t[ss[q]].k == K::Ident || t[ss[q]].k == K::QIdent) && (q == 0 || t[ss[q - 1]].k != K::Dot) &&
                (q + 1 >= ss.size() || (t[ss[q + 1]].k != K::LParen && t[ss[q + 1]].k != K::Dot &&
                                        t[ss[q + 1]].k != K::String && t[ss[q + 1]].text != "=>")) &&
                !(t[ss[q]].k == K::Ident && plsql::NotCalls(Upper(t[ss[q]].text))))
                return false;
        // So is a method called on what a call hands back (f(x).m()).
        for (size_t q = 0; !query && q + 1 < ss.size(); ++q)
            if (t[ss[q]].k == K::RParen && t[ss[q + 1]].k == K::Dot)
                return false;
        // A stored function's error ends its stack with the block's line
        // (ORA-06512: at line N), which only the block's procedure has.
        for (size_t q = 0; !query && q + 1 < ss.size(); ++q) {
            std::string w = t[ss[q]].k == K::Ident ? Upper(t[ss[q]].text) : "";
            if (IsNameTok(t[ss[q]]) && t[ss[q + 1]].k == K::LParen && (q == 0 || t[ss[q - 1]].k != K::Dot) &&
                !Functions().count(w) && !Keywords().count(w) && w != "NVL" && w != "DECODE")
                return false;
        }
        for (size_t q = 0; !query && q + 3 < ss.size(); ++q)
            if (IsNameTok(t[ss[q]]) && t[ss[q + 1]].k == K::Dot && t[ss[q + 3]].k == K::LParen &&
                (q == 0 || t[ss[q - 1]].k != K::Dot) && !Packages().count(Upper(t[ss[q]].text)) &&
                !Is(t, ss[q], "SYS"))
                return false;
        ++step_no;
        std::string alias = "s" + std::to_string(step_no);
        Translation part;
        part.binds = tr.binds;
        Emitter pe(part, none);
        auto render = [&](int rb, int re) {
            part.text.clear();
            Toks sub = Slice(t, rb, re);
            // A bind assigned by an earlier step reads that step's value.
            for (auto& tok : sub)
                if (tok.k == K::Bind)
                    for (auto& [name, v] : values)
                        if (name == tok.text)
                            tok = Raw(v, tok.pos);
            sub = Blocks(sub);
            pe.Emit(sub);
            tr.binds = part.binds;
            return part.text;
        };
        if (ss.size() >= 3 && t[ss[0]].k == K::Bind && t[ss[1]].k == K::Op && t[ss[1]].text == ":=") {
            std::string expr = render(ss[2], e);
            from.push_back("(SELECT " + expr + " AS v) " + alias);
            values.push_back({t[ss[0]].text, alias + ".v"});
            continue;
        }
        // DBMS_OUTPUT.GET_LINE(:line, :status) and GET_LINES(:lines, :n)
        // hand their results back through out parameters.
        if (ss.size() >= 4 && Is(t, ss[0], "DBMS_OUTPUT") && t[ss[1]].k == K::Dot &&
            (Is(t, ss[2], "GET_LINE") || Is(t, ss[2], "GET_LINES"))) {
            int open = ss[3];
            int close = Match(t, open);
            auto args = SplitCommas(t, open + 1, close);
            std::vector<std::string> names;
            for (auto [ab, ae] : args) {
                int a = NextSig(t, ab - 1);
                names.push_back(a < ae && t[a].k == K::Bind ? t[a].text : "");
            }
            if (Is(t, ss[2], "GET_LINE")) {
                from.push_back("dbms_output.get_line() " + alias);
                if (names.size() > 0 && !names[0].empty())
                    values.push_back({names[0], alias + ".line"});
                if (names.size() > 1 && !names[1].empty())
                    values.push_back({names[1], alias + ".status"});
            } else {
                std::string n_expr = args.size() > 1 ? render(args[1].first, args[1].second) : "1";
                from.push_back("dbms_output.get_lines((" + n_expr + ")::int) " + alias);
                if (names.size() > 0 && !names[0].empty())
                    values.push_back({names[0], alias + ".lines"});
                if (names.size() > 1 && !names[1].empty())
                    values.push_back({names[1], alias + ".numlines"});
            }
            continue;
        }
        // Stored procedures are called, not selected: the PL/SQL path does that.
        std::string head = Upper(t[ss[0]].text);
        if (head == "SYS" && ss.size() > 2)
            head = Upper(t[ss[2]].text);
        if (!Packages().count(head))
            return false;
        // A materialized view's refresh commits, which no query may: the
        // PL/SQL path runs it outside the transaction.
        const size_t member = Is(t, ss[0], "SYS") ? 4 : 2;
        if ((head == "DBMS_MVIEW" || head == "DBMS_SNAPSHOT") && member < ss.size() &&
            Upper(t[ss[member]].text).rfind("REFRESH", 0) == 0)
            return false;
        std::string call;
        if (head == "DBMS_OUTPUT" && ss.size() > 3 && (Is(t, ss[2], "PUT_LINE") || Is(t, ss[2], "PUT")) &&
            t[ss[3]].k == K::LParen)
            // Numbers and dates are written as PL/SQL converts them to text.
            call = "dbms_output." + Lower(t[ss[2]].text) + "(\"SYS\".\"PLSQL$OUTPUT_LINE\"(\"SYS\".\"PLSQL$TEXT\"(" +
                   render(ss[3] + 1, Match(t, ss[3])) + "), '" + Upper(t[ss[2]].text) + "'))";
        else if (head == "DBMS_OUTPUT" && ss.size() > 2 && Is(t, ss[2], "NEW_LINE"))
            // Ends the line PUT began, which the line limit counts.
            call = "dbms_output.put_line(\"SYS\".\"PLSQL$OUTPUT_LINE\"(NULL, 'NEW_LINE'))";
        else
            call = render(b, e);
        from.push_back("(SELECT " + call + " AS v) " + alias);
    }
    tr.text.clear();
    tr.anchors = {{0, t.empty() ? 0 : t[s[0]].pos}};
    std::string sql = "SELECT ";
    std::vector<std::string> seen;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        if (std::find(seen.begin(), seen.end(), it->first) != seen.end())
            continue;
        seen.push_back(it->first);
    }
    std::reverse(seen.begin(), seen.end());
    for (size_t i = 0; i < seen.size(); ++i) {
        std::string expr;
        for (auto& [name, v] : values)
            if (name == seen[i])
                expr = v;
        sql += (i ? ", " : "") + expr + " AS \"" + seen[i] + "\"";
        tr.into.push_back(seen[i]);
    }
    if (seen.empty())
        sql += "NULL";
    if (!from.empty()) {
        sql += " FROM ";
        for (size_t i = 0; i < from.size(); ++i)
            sql += (i ? " CROSS JOIN LATERAL " : "") + from[i];
    }
    tr.text = sql;
    tr.returns_rows = !tr.into.empty();
    return true;
}

// BEGIN OPEN :c FOR query; END;: the query translated on its own, handed to
// the client to open as a cursor whose name comes back through :c.
bool OpenForBlock(const Toks& t, const std::string& sql, SessionState& session, Translation& tr)
{
    auto s = SigIndexes(t);
    size_t last = s.size() - 1;
    if (s.size() < 8 || t[s[last]].k != K::Semi || !Is(t, s[last - 1], "END") ||
        t[s[last - 2]].k != K::Semi)
        return false;
    if (!Is(t, s[0], "BEGIN") || !Is(t, s[1], "OPEN") || t[s[2]].k != K::Bind || !Is(t, s[3], "FOR") ||
        !(Is(t, s[4], "SELECT") || Is(t, s[4], "WITH") || t[s[4]].k == K::LParen))
        return false;
    int qb = s[4], qe = s[last - 2];
    for (int i = qb; i < qe; ++i)
        if (t[i].k == K::Semi || t[i].pos < 0)
            return false;
    int from = t[qb].pos;
    Translation q = Translate(sql.substr(from, t[qe].pos - from), session);
    if (q.type != StatementType::Select || !q.into.empty())
        return false;
    tr.text = q.text;
    tr.binds = q.binds;
    tr.compared_binds = q.compared_binds;
    tr.into = {t[s[2]].text};
    tr.returns_rows = true;
    tr.opens_cursor = true;
    tr.anchors.clear();
    for (auto [server, original] : q.anchors)
        tr.anchors.push_back({server, original + from});
    if (tr.anchors.empty() || tr.anchors.front().first != 0)
        tr.anchors.insert(tr.anchors.begin(), {0, from});
    return true;
}

// The query of CREATE [OR REPLACE] [FORCE] VIEW v [(columns)] AS query, as
// the caller wrote it; "" for other statements.
std::string ViewQueryText(const Toks& t, const std::string& sql)
{
    int n = static_cast<int>(t.size());
    int i = NextSig(t, -1);
    i = NextSig(t, i);
    while (i < n && (Is(t, i, "OR") || Is(t, i, "REPLACE") || Is(t, i, "FORCE") || Is(t, i, "NOFORCE")))
        i = NextSig(t, i);
    if (!Is(t, i, "VIEW"))
        return "";
    int depth = 0;
    for (int j = i; j < n; ++j) {
        if (t[j].k == K::LParen)
            ++depth;
        else if (t[j].k == K::RParen)
            --depth;
        else if (depth == 0 && Is(t, j, "AS")) {
            int b = NextSig(t, j);
            int e = PrevSig(t, n);
            if (b >= n || e < b || t[b].pos < 0 || t[e].pos < 0)
                return "";
            return sql.substr(t[b].pos, t[e].pos + t[e].text.size() - t[b].pos);
        }
    }
    return "";
}

// What the client runs before CREATE OR REPLACE VIEW: the server refuses a
// view whose columns change, Oracle replaces it (sql/view_replace.sql).
std::string ViewMakeWay(const std::string& create_text)
{
    return "SELECT \"SYS\".ora_view_make_way(" + SqlLiteral(create_text) + ")";
}

}  // namespace

bool IsSqlFunction(const std::string& upper_name) { return Functions().count(upper_name) > 0; }

std::string MomentText(const std::string& word, int precision, bool plsql)
{
    // PL/SQL calls these anew each time; SQL takes its statement's moment.
    const std::string now = plsql ? "clock_timestamp()" : "";
    std::string text;
    if (word == "SYSDATE")
        return plsql ? "\"SYS\".ora_sysdate_at(" + now + ")" : "\"SYS\".\"SYSDATE\"()";
    if (word == "CURRENT_DATE")
        // a DATE with its time, unlike the server's
        return plsql ? "(" + now + "::timestamp(0))::oracle.date" : "\"SYS\".\"CURRENT_DATE\"()";
    if (word == "SYSTIMESTAMP" || word == "CURRENT_TIMESTAMP")
        text = plsql ? now : "\"SYS\".\"" + word + "\"()";
    else if (word == "LOCALTIMESTAMP")
        // the session's wall-clock time, a TIMESTAMP(6)
        text = (plsql ? now : "\"SYS\".\"LOCALTIMESTAMP\"()") + "::timestamp(6)";
    else
        return "";
    if (precision >= 0)
        return "(" + (word == "LOCALTIMESTAMP" ? text.substr(0, text.size() - 3) : text + "::timestamptz") + "(" +
               std::to_string(precision) + "))";
    return text;
}

int MomentPrecision(const Toks& t, int i, int e, int& last)
{
    last = i;
    const std::string u = Upper(t[i].text);
    if (u != "CURRENT_TIMESTAMP" && u != "LOCALTIMESTAMP")
        return -1;
    int open = NextSig(t, i);
    if (open >= e || t[open].k != K::LParen)
        return -1;
    int digits = NextSig(t, open), close = NextSig(t, digits);
    if (digits >= e || close >= e || t[digits].k != K::Number || t[close].k != K::RParen ||
        t[digits].text.find_first_not_of("0123456789") != std::string::npos || t[digits].text.size() > 1)
        return -1;
    last = close;
    return std::stoi(t[digits].text);
}

std::string TranslateExpression(const Toks& tokens)
{
    Translation tr;
    std::set<int> none;
    Emitter em(tr, none);
    em.Emit(Blocks(MultisetOperators(tokens)));
    return tr.text;
}

int Translation::OriginalOffset(int server_offset) const
{
    int result = server_offset;
    for (const auto& [server, original] : anchors) {
        if (server > server_offset)
            break;
        result = original + (server_offset - server);
    }
    return result;
}

// BEGIN EXECUTE IMMEDIATE 'statement'; END; with nothing else in the block:
// the statement in the literal, quotes undoubled, and where it starts.
bool SingleExecuteImmediate(const Toks& t, std::string& statement, int& pos)
{
    auto s = SigIndexes(t);
    size_t n = s.size();
    if (n > 0 && t[s[n - 1]].k == K::Semi)
        --n;
    if (n != 6 || !Is(t, s[0], "BEGIN") || !Is(t, s[1], "EXECUTE") || !Is(t, s[2], "IMMEDIATE") ||
        t[s[3]].k != K::String || t[s[4]].k != K::Semi || !Is(t, s[5], "END"))
        return false;
    const std::string& lit = t[s[3]].text;
    if (lit.size() < 2 || lit.front() != '\'' || lit.back() != '\'')
        return false;
    statement.clear();
    for (size_t i = 1; i + 1 < lit.size(); ++i) {
        statement += lit[i];
        if (lit[i] == '\'' && lit[i + 1] == '\'')
            ++i;
    }
    pos = t[s[3]].pos + 1;
    return true;
}

namespace {
std::atomic<long> g_translated{0};
}

long TranslatedStatements()
{
    return g_translated.load();
}

// Whether the text ends inside a string literal or a quoted name.
static bool OpenQuoteAtEnd(const Toks& t)
{
    if (t.empty() || (t.back().k != K::String && t.back().k != K::QIdent))
        return false;
    const std::string& text = t.back().text;
    const char q = text.empty() ? '\0' : text[0];
    if (q != '\'' && q != '"')
        return false;  // q'[...]' literals end in a pair of their own
    for (size_t j = 1; j < text.size(); ++j)
        if (text[j] == q) {
            if (j + 1 < text.size() && text[j + 1] == q) {
                ++j;
                continue;
            }
            return false;
        }
    return true;
}

Translation Translate(const std::string& sql, SessionState& session)
{
    ++g_translated;
    // A statement of the user's own, not one inside a unit or block.
    const bool top_level = !plsql::InTranslation();
    plsql::SpecSession specs(session);
    Translation tr;
    tr.text.reserve(sql.size() + sql.size() / 2 + 16);
    Toks t = Tokenize(sql);
    auto s = SigIndexes(t);
    std::string first_word = s.empty() || t[s[0]].k != K::Ident ? "" : Upper(t[s[0]].text);
    // A labelled block is a block: `<<outer>> DECLARE ...`.
    if (int block = s.empty() || !first_word.empty() ? -1 : plsql::BlockAfterLabels(t, s[0]); block >= 0)
        first_word = Upper(t[block].text);
    // Compared with a dozen words below: a view compares lengths first, inline.
    const std::string_view first = first_word;
    tr.type = TypeOf(first_word);
    std::string dynamic;
    int dynamic_pos = 0;
    // A block run by the block keeps both blocks' lines in its errors.
    if (first == "BEGIN" && !session.plsql_debug && SingleExecuteImmediate(t, dynamic, dynamic_pos) &&
        !plsql::IsDynamicBlock(dynamic)) {
        // The block only runs one statement: run that statement itself.
        Translation inner = Translate(dynamic, session);
        for (auto& anchor : inner.anchors)
            anchor.second += dynamic_pos;
        inner.dynamic_type = inner.type;
        inner.dynamic_statement = dynamic;
        inner.type = StatementType::Begin;
        inner.dynamic_statement_line =
            1 + static_cast<int>(std::count(sql.begin(), sql.begin() + std::min<size_t>(dynamic_pos, sql.size()), '\n'));
        return inner;
    }
    if (first == "BEGIN" && (OpenForBlock(t, sql, session, tr) || (!session.plsql_debug && AnonymousBlock(t, session, tr))))
        return tr;
    // Only blocks and CREATE / ALTER / DROP can name a PL/SQL unit.
    bool maybe_plsql = first == "BEGIN" || first == "DECLARE" || first == "CREATE" || first == "ALTER" ||
                       first == "DROP" || first == "GRANT" || first == "REVOKE";
    if (maybe_plsql && plsql::TranslatePlsql(t, sql, session, tr))
        return tr;
    if (first == "BEGIN" || first == "DECLARE") {
        // Fuller PL/SQL is not understood yet: the server reports what it makes of it.
        tr.text = sql;
        tr.anchors = {{0, 0}};
        return tr;
    }
    // A quote left open runs to the end: rewriting what follows it (a heading
    // made from its text) would only move the server's complaint elsewhere.
    if (OpenQuoteAtEnd(t)) {
        tr.text = sql;
        tr.anchors = {{0, 0}};
        return tr;
    }
    if (first == "ALTER" && SqlTraceStatement(t, tr))
        return tr;
    if (Special(t, s, tr, session) || TransactionStatement(t, s, tr))
        return tr;
    if (first == "ALTER") {
        std::string call = DropColumnsCall(t);
        if (call.empty())
            call = PartitionDdlCall(t);
        if (!call.empty()) {
            Fixed(tr, call);
            return tr;
        }
    }
    // A trailing ";" or "/" ends the statement in scripts, not on the wire.
    while (!s.empty() && (t[s.back()].k == K::Semi || (t[s.back()].k == K::Op && t[s.back()].text == "/"))) {
        t.erase(t.begin() + s.back());
        s = SigIndexes(t);
    }
    if (first == "EXPLAIN" && ExplainPlanStatement(t, sql, session, tr))
        return tr;
    if (top_level && first == "SELECT")
        tr.item_lengths = SelectItemLengths(t);
    if (top_level && !session.user.empty() &&
        (first == "SELECT" || first == "WITH" || first == "INSERT" || first == "UPDATE" || first == "DELETE" ||
         first == "MERGE")) {
        // A package's private subprogram is no function SQL can call.
        int at = 0;
        std::string hidden = plsql::HiddenMemberCall(t, Upper(session.user), at);
        if (!hidden.empty()) {
            Fixed(tr, "SELECT \"SYS\".ora_raise(904, " + SqlLiteral(hidden + ": invalid identifier") + ")", at);
            return tr;
        }
    }
    if (first == "SELECT" || first == "WITH" || first == "INSERT" || first == "UPDATE" || first == "DELETE") {
        bool missing = false;
        if (PartitionExtendedNames(t, session, missing))
            s = SigIndexes(t);
        if (missing) {
            Fixed(tr, "SELECT \"SYS\".ora_raise(2149, 'Specified partition does not exist')", t[s[0]].pos);
            return tr;
        }
    }
    if ((first == "CREATE" || first == "ALTER") && !session.user.empty()) {
        int at = 0;
        const std::string refused = ColumnRuleCall(t, Upper(session.user), at);
        if (!refused.empty()) {
            const size_t bar = refused.find('|');
            Fixed(tr, "SELECT \"SYS\".ora_raise(" + refused.substr(0, bar) + ", " + SqlLiteral(refused.substr(bar + 1)) + ")",
                  at);
            return tr;
        }
    }
    if (DirectoryGrant(t, s, tr) || MViewStatement(t, s, session, tr) || SchemaObjectStatement(t, s, tr) ||
        IndexConstraintStatement(t, s, session, tr) || SystemSessionStatement(t, s, tr) ||
        TableKindAlter(t, s, tr))
        return tr;
    if (first == "RENAME" && s.size() == 4 && Is(t, s[2], "TO")) {
        tr.type = StatementType::Alter;
        t.insert(t.begin() + s[0] + 1, Raw(" TABLE"));
        t[s[0]] = Tok{K::Ident, "ALTER", t[s[0]].pos};
        s = SigIndexes(t);
        t.insert(t.begin() + s[3], Raw("RENAME "));
    }
    TypeDdl type_ddl;
    if ((first == "CREATE" || first == "DROP") && RewriteTypeDdl(t, type_ddl)) {
        tr.type = type_ddl.create ? StatementType::Create : StatementType::Drop;
        if (!type_ddl.create) {
            Fixed(tr, type_ddl.drop_call, t[s[0]].pos);
            return tr;
        }
        s = SigIndexes(t);
    }
    std::set<int> skip;
    if (first == "CREATE" && s.size() > 1 && Is(t, s[1], "SEQUENCE")) {
        // Oracle caches 20 numbers unless told otherwise.
        bool cache = false;
        for (int i : s)
            cache = cache || Is(t, i, "CACHE") || Is(t, i, "NOCACHE");
        if (!cache)
            t.push_back(Raw(" CACHE 20"));
    }
    if ((first == "CREATE" || first == "ALTER") && s.size() > 1 && Is(t, s[1], "SEQUENCE")) {
        // NOCACHE is a cache of one number; ORDER only matters between the
        // instances of a cluster, which the server is not.
        for (int i : s) {
            if (Is(t, i, "NOCACHE"))
                t[i] = Raw("CACHE 1", t[i].pos);
            else if (Is(t, i, "ORDER") || Is(t, i, "NOORDER"))
                t[i] = Raw("", t[i].pos);
        }
    }
    std::string storage_marker;
    if ((first == "CREATE" || first == "ALTER") && TableStorageClauses(t, storage_marker, tr))
        return tr;
    std::string kind_marker, index_marker;
    bool partitioned = false;
    if (first == "CREATE")
        t = OracleKindClauses(IndexCreateOptions(t, index_marker), kind_marker, partitioned);
    const std::string check_marker = first == "CREATE" || first == "ALTER" ? TakeCheckConstraints(t, sql) : "";
    if (first == "CREATE" || first == "ALTER" || first == "DROP") {
        Toks kept = DropStorageClauses(t);
        t = TableDdl(kept, SigIndexes(kept));
        if (partitioned)
            t = PartitionedRowid(t);
        t = AddLengthSemantics(t, session.user);
    }
    t = DbLinkReferences(t, session.user, tr.before);
    if (first == "SELECT" || first == "WITH")
        t = TableFunctionCalls(t);
    if (!session.bare_calls.empty())
        plsql::CallBareNames(t, session.bare_calls);
    if (first == "SELECT" || first == "WITH" || first == "INSERT" || first == "UPDATE" || first == "DELETE" ||
        first == "MERGE" || first == "CREATE")
        plsql::CallTableFunctionNames(t, session);
    if (first == "SELECT" || first == "WITH" || first == "INSERT" || first == "UPDATE" || first == "DELETE" ||
        first == "MERGE" || first == "CREATE")
        t = TableCollections(t);
    if (first == "SELECT" || first == "WITH" || first == "INSERT" || first == "UPDATE" || first == "DELETE" ||
        first == "MERGE" || first == "CREATE")
        t = ObjectNullTests(std::move(t), session);
    if (first == "SELECT" || first == "WITH" || first == "INSERT" || first == "UPDATE" || first == "DELETE" ||
        first == "MERGE")
        t = MethodChains(std::move(t), [](const std::string& w) { return Keywords().count(w) > 0; });
    CheckCastLiterals(t);
    if (first == "MERGE")
        t = RewriteMerge(t);
    bool multi_table_insert = first == "INSERT" && s.size() > 1 && (Is(t, s[1], "ALL") || Is(t, s[1], "FIRST"));
    if (first == "INSERT")
        t = RewriteInsertAll(t);
    if (!multi_table_insert && (first == "SELECT" || first == "WITH" || first == "INSERT" || first == "UPDATE" ||
                                first == "DELETE"))
        t = ObjectTableRows(std::move(t), session);
    if (first == "DELETE")
        DeleteFrom(t);
    if (first == "UPDATE")
        UnqualifySet(t);
    if (first == "INSERT" || first == "UPDATE" || first == "DELETE")
        ReturningInto(t, tr, skip);
    std::string view_text = first == "CREATE" ? ViewQueryText(t, sql) : "";
    const ViewRestrictionClause restriction = first == "CREATE" ? TakeViewRestriction(t) : ViewRestrictionClause{};
    for (int i = 0; i < static_cast<int>(t.size()); ++i)
        if (Is(t, i, "NATURAL")) {
            t = NaturalJoins(t, session.table_columns);
            break;
        }
    for (int i = 0; i < static_cast<int>(t.size()); ++i)
        if (t[i].k == K::Ident && t[i].text.size() == 5 && Is(t, i, "PIVOT")) {
            t = RewritePivots(t, session.table_columns);
            break;
        }
    for (int i = 0; i < static_cast<int>(t.size()); ++i)
        if (t[i].k == K::Ident && t[i].text.size() == 7 && Is(t, i, "UNPIVOT")) {
            t = RewriteUnpivots(t, session.table_columns);
            break;
        }
    // GRANT SELECT ON t names a privilege, not a query.
    if (first != "GRANT" && first != "REVOKE")
        t = Blocks(MultisetOperators(std::move(t)));
    if (top_level && (first == "SELECT" || first == "WITH"))
        t = CursorExpressions(std::move(t), [&session](const Toks& part) {
            Translation inner;
            const std::set<int> none;
            Emitter em(inner, none);
            em.SetUser(session.user);
            em.SetSession(&session);
            em.Emit(part);
            return inner.text;
        });
    if (!view_text.empty()) {
        static const char* hex = "0123456789abcdef";
        std::string h;
        for (unsigned char c : view_text) {
            h += hex[c >> 4];
            h += hex[c & 15];
        }
        t.push_back(Raw(" /*sandbox-view:" + h + "*/"));
    }
    if (restriction.kind)
        t.push_back(Raw(ViewRestrictionTail(restriction)));
    // A user's object grant: the server module resolves its synonyms and
    // checks its grantor (object_grants.c), as it does for no grant the
    // personality makes for itself.
    if (first == "GRANT" || first == "REVOKE")
        t.push_back(Raw(" /*sandbox-object-grant*/"));
    if (!kind_marker.empty())
        t.push_back(Raw(kind_marker));
    if (!check_marker.empty())
        t.push_back(Raw(check_marker));
    if (!index_marker.empty())
        t.push_back(Raw(index_marker));
    if (!storage_marker.empty())
        t.push_back(Raw(storage_marker));
    // Blocks keeps bind tokens' identity but not their indexes.
    if (!skip.empty()) {
        skip.clear();
        bool after_into = false;
        for (int i = 0; i < static_cast<int>(t.size()); ++i) {
            if (Is(t, i, "RETURNING"))
                after_into = true;
            if (after_into && t[i].k == K::Bind &&
                std::find(tr.into.begin(), tr.into.end(), t[i].text) != tr.into.end())
                skip.insert(i);
        }
    }
    tr.returns_rows = tr.returns_rows || tr.type == StatementType::Select;
    // About one anchor per token: grown one by one, the list is copied again and again.
    tr.anchors.reserve(tr.anchors.size() + t.size() + 1);
    Emitter em(tr, skip);
    em.SetUser(session.user);
    em.SetSession(&session);
    // (A multi-table insert runs each INTO as a statement of its own.)
    if (!multi_table_insert)
        em.OneNextvalPerRow(t);
    em.Emit(t);
    if (!view_text.empty() && Is(t, NextSig(t, NextSig(t, -1)), "OR"))
        tr.before.push_back(ViewMakeWay(tr.text));
    if (type_ddl.create) {
        if (type_ddl.type_at >= 0 && static_cast<size_t>(type_ddl.type_at) < sql.size()) {
            type_ddl.source = sql.substr(type_ddl.type_at);
            while (!type_ddl.source.empty() && std::isspace(static_cast<unsigned char>(type_ddl.source.back())))
                type_ddl.source.pop_back();
        }
        int prefix = 0;
        tr.text = CreateTypeStatement(type_ddl, tr.text, prefix,
                                      CollectionTypeSpecStatement(type_ddl, tr.text, session.user));
        for (auto& anchor : tr.anchors)
            anchor.first += prefix;
    }
    if (tr.anchors.empty() || tr.anchors.front().first != 0)
        tr.anchors.insert(tr.anchors.begin(), {0, 0});
    return tr;
}

}  // namespace sandbox
