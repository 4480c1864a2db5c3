/*
 * Tells literal initial values from computed ones, and writes the server code by which a session
 * enters a package. A member's declaration calls $INIT only when the instantiation is not current;
 * $INIT then asks plsql$package_ready and, if needed, runs one initialiser. The generated texts
 * identify the package's state by the same StateKey, so they must keep building it alike.
 */
#include "sandbox/plsql_package_state.h"

#include "sandbox/plsql_names.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

bool CompileTimeConstant(const Toks& t, int b, int e)
{
    if (b < 0 || b >= e)
        return false;
    // Parentheses and operators alone prove nothing: 2 * (3 + 1) is constant, () is not, and
    // SYSDATE + 1 fails at its first word.
    bool any = false;
    for (int k = b; k < e && k < static_cast<int>(t.size()); ++k) {
        switch (t[k].k) {
        case K::Space:
        case K::Comment:
        case K::LParen:
        case K::RParen:
            break;
        case K::String:
        case K::Number:
            any = true;
            break;
        case K::Op:
            if (t[k].text != "+" && t[k].text != "-" && t[k].text != "*" && t[k].text != "/" && t[k].text != "||")
                return false;
            break;
        case K::Ident: {
            std::string w = Upper(t[k].text);
            // DATE '...', TIMESTAMP '...' and INTERVAL '...' are literals too.
            bool typed = (w == "DATE" || w == "TIMESTAMP" || w == "INTERVAL") && NextSig(t, k) < e &&
                         t[NextSig(t, k)].k == K::String;
            // INTERVAL '1' DAY TO SECOND passes word by word: INTERVAL as typed, the rest here.
            bool unit = w == "DAY" || w == "HOUR" || w == "MINUTE" || w == "SECOND" || w == "MONTH" || w == "YEAR" ||
                        w == "TO";
            if (w != "TRUE" && w != "FALSE" && w != "NULL" && !typed && !unit)
                return false;
            any = true;
            break;
        }
        default:
            return false;
        }
    }
    return any;
}

std::string InstantiationBody(const std::string& owner, const std::string& package, Instantiation kind,
                              const std::string& reset)
{
    const char* code = kind == Instantiation::Stateful           ? "S"
                       : kind == Instantiation::Stateless        ? "L"
                       : kind == Instantiation::SeriallyReusable ? "R"
                                                                 : "T";
    // to_regprocedure gives NULL for a missing routine instead of raising, so the choice of
    // initialiser is made at run time. Its text includes the parentheses, which completes the
    // SELECT.
    std::string body_init = SqlLiteral(MemberName(owner, package, "$BODY$INIT") + "()");
    // `reset` is spliced in as is, so it must end its own statements; it runs after the early
    // RETURN and before either initialiser.
    return "BEGIN IF \"SYS\".plsql$package_ready(" + SqlLiteral(StateKey(owner, package, "")) + ", " +
           SqlLiteral(owner) + ", " + SqlLiteral(package) + ", '" + code + "') THEN RETURN; END IF;" + reset +
           " IF to_regprocedure(" + body_init + ") IS NOT NULL THEN EXECUTE 'SELECT ' || to_regprocedure(" +
           body_init + ")::text; ELSE PERFORM " + MemberName(owner, package, "$SPEC$INIT") + "(); END IF; END";
}

std::string MemberEntryDeclaration(const std::string& owner, const std::string& package)
{
    // A declaration's default is evaluated before the block's first statement, and CASE skips the
    // $INIT call when the state is current.
    return " \"PACKAGE$ENTERED\" text := CASE WHEN \"SYS\".plsql$package_current(" +
           SqlLiteral(StateKey(owner, package, "")) + ", " + SqlLiteral(owner) + ", " + SqlLiteral(package) +
           ") THEN '' ELSE " + MemberName(owner, package, "$INIT") + "()::text END;";
}

std::string BodyStateStatement(const std::string& owner, const std::string& package)
{
    return "PERFORM \"SYS\".plsql$package_stateful(" + SqlLiteral(StateKey(owner, package, "")) + "); ";
}

}  // namespace sandbox::plsql
