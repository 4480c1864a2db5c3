// Everyday slips in PL/SQL expressions that the server would only report
// as a bare syntax error at the end of the text: a comparison written where
// an assignment belongs (`n = 2;`), an operator left without its operand
// (`n := 1 +;`, `a AND THEN`), and SQL-only functions called outside SQL (DECODE,
// NVL2, the aggregates). Oracle's parser names the token it met, at its place.
#include <set>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

// What Oracle expects where an operand must start: the head of its list,
// which is all we are sure of.
const char* kOperandStart = "\n\n   ( - + case mod new not null <an identifier>";

bool Binary(const Tok& k)
{
    static const std::set<std::string> ops = {"+",  "-",  "*",  "/",  "||", "**", "=", "<",
                                              ">",  "<=", ">=", "<>", "!=", "~=", "^="};
    return k.k == K::Op && ops.count(k.text);
}

// Only binary: no operand starts with it.
bool BinaryOnly(const Tok& k)
{
    return Binary(k) && k.text != "+" && k.text != "-";
}

bool Name(const Tok& k) { return k.k == K::Ident || k.k == K::QIdent; }

}  // namespace

void BodyTranslator::CheckOperands(int b, int e)
{
    // Words that end an operand's place rather than fill it.
    static const std::set<std::string> enders = {"THEN", "LOOP", "AND", "OR", "ELSE", "END", "WHEN"};
    for (int k = b; k < e; k = Next(k)) {
        if (!Binary(t_[k]) && !W(k, "AND") && !W(k, "OR"))
            continue;
        int p = PrevSig(t_, k);
        if (p < b || !(Name(t_[p]) || t_[p].k == K::Number || t_[p].k == K::String || t_[p].k == K::RParen ||
                       t_[p].k == K::Bind))
            continue;  // a sign, or `*` in count(*)
        int q = NextSig(t_, k);
        if (q >= e || t_[q].k == K::Semi || t_[q].k == K::RParen || t_[q].k == K::Comma || BinaryOnly(t_[q]) ||
            (t_[q].k == K::Ident && enders.count(Upper(t_[q].text))))
            Fail(q >= e ? e : q, kOperandStart);
    }
}

void BodyTranslator::CheckCallStatement(int i, int semi)
{
    if (!Name(t_[i]) && t_[i].k != K::Bind)
        return;
    // Something other than a new statement (a ";" missing is found
    // elsewhere): an operator or a value where the called name ends.
    int last = CalledNameEnd(i, semi), n = Next(last);
    if (n < semi && (t_[n].k == K::Op || t_[n].k == K::Number || t_[n].k == K::String))
        Fail(n, Name(t_[last]) ? "\n\n   := . ( @ % ;" : "\n\n   := . ( % ;");
}

void BodyTranslator::CheckSqlOnlyFunctions(int stmt, int b, int e, bool item)
{
    // Those PL/SQL's STANDARD lacks: aggregates and analytic functions,
    // DECODE, DUMP, VSIZE and a few others kept for SQL.
    static const std::set<std::string> sql_only = {
        "DECODE", "DUMP", "VSIZE", "NVL2", "LNNVL", "WIDTH_BUCKET", "SYS_CONNECT_BY_PATH",
        "AVG", "COUNT", "MAX", "MIN", "SUM", "STDDEV", "VARIANCE", "STDDEV_POP", "STDDEV_SAMP",
        "VAR_POP", "VAR_SAMP", "MEDIAN", "LISTAGG", "CORR", "COVAR_POP", "COVAR_SAMP", "COLLECT",
        "GROUPING", "GROUPING_ID", "GROUP_ID", "RANK", "DENSE_RANK", "PERCENT_RANK", "CUME_DIST",
        "PERCENTILE_CONT", "PERCENTILE_DISC", "ROW_NUMBER", "NTILE", "LAG", "LEAD", "FIRST_VALUE",
        "LAST_VALUE", "NTH_VALUE", "RATIO_TO_REPORT"};
    for (int k = b; k < e; k = Next(k)) {
        // A query inside is SQL, where they belong.
        if (W(k, "SELECT"))
            return;
        if (t_[k].k != K::Ident || !sql_only.count(Upper(t_[k].text)))
            continue;
        int p = PrevSig(t_, k), n = NextSig(t_, k);
        if ((p >= 0 && (t_[p].k == K::Dot || (t_[p].k == K::Op && t_[p].text == "%"))) || n >= e ||
            t_[n].k != K::LParen)
            continue;  // a collection's COUNT, or not a call
        std::string name = Upper(t_[k].text);
        if (FindVar(name) || UserFunction(name) || LocalRoutine(name))
            continue;
        std::string text = "PLS-00204: function or pseudo-column '" + name + "' may be used inside a SQL statement only";
        if (item)
            IgnoreItem(stmt, k, 204, text);
        Semantic(stmt, k, 204, text.substr(11));
    }
}

}  // namespace sandbox::plsql
