// DBMS_OUTPUT.GET_LINE(line, status) and GET_LINES(lines, numlines) called
// from PL/SQL: the server's DBMS_OUTPUT hands its lines back as a result
// row, so the call becomes a SELECT ... INTO the caller's variables. And
// NEW_LINE, which must tell the line limit that the line ended.
#include <string>
#include <vector>

#include "sandbox/plsql_body.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

std::string BodyTranslator::OutputLinesCall(int member, int semi)
{
    bool one = W(member, "GET_LINE"), many = W(member, "GET_LINES");
    int open = Next(member);
    if (W(member, "NEW_LINE"))
        // Ends the line PUT began, which the line limit counts.
        return "PERFORM dbms_output.put_line(\"SYS\".\"PLSQL$OUTPUT_LINE\"(NULL, 'NEW_LINE'));";
    if ((!one && !many) || open >= semi || t_[open].k != K::LParen)
        return "";
    int close = Match(t_, open);
    if (close >= semi)
        return "";
    std::vector<Param> params(2);
    params[0] = {one ? "LINE" : "LINES", "OUT", "", "", false};
    params[1] = {one ? "STATUS" : "NUMLINES", one ? "OUT" : "IN/OUT", "", "", false};
    if (SplitCommas(t_, Next(open), close).size() != 2)
        Semantic(member, member, 306, "wrong number or types of arguments in call to '" + Upper(t_[member].text) + "'");
    std::vector<std::string> outs = OutTargets(params, open, close);
    if (outs.size() != 2 || outs[0].empty() || outs[1].empty())
        return "";
    if (one)
        return "SELECT g.line, g.status INTO " + outs[0] + ", " + outs[1] + " FROM dbms_output.get_line() g;";
    // A table variable cannot share an INTO list with another target.
    return "DECLARE \"GOT$\" record; BEGIN SELECT * INTO \"GOT$\" FROM \"SYS\".\"PLSQL$GET_LINES\"(" + outs[1] +
           "); " + outs[0] + " := \"GOT$\".lines; " + outs[1] + " := \"GOT$\".numlines; END;";
}

}  // namespace sandbox::plsql
