/*
 * Builds an anonymous PL/SQL block that continues a debugged program past breakpoints whose
 * conditions are false, and picks the conditions it can test. Each condition becomes one branch
 * keyed by breakpoint number. The block calls CONTINUE in a loop and leaves it as soon as a stop
 * isn't shown to be false, then returns the last stop's details.
 */
#include "plsql/condition_pass_block.h"

#include "plsql/condition_parser.h"

namespace {

// The operator as PL/SQL writes it; empty for one the debugger refuses.
wxString PlsqlOperator(const kxConditionParser& parser)
{
    switch (kxConditionParser::get_operator_id(parser.GetOperator())) {
    // Texts compare by their characters' codes in both places (PL/SQL's
    // comparison of VARCHAR2 is binary unless the session asks otherwise).
    case 1: return "=";
    case 2: return "<>";
    case 3: return ">";
    case 4: return ">=";
    case 5: return "<";
    case 6: return "<=";
    default: return "";
    }
}

}  // namespace

std::vector<ServerCondition> ServerConditions(const std::vector<breakpoint_info>& breakpoints)
{
    std::vector<ServerCondition> out;
    for (const breakpoint_info& bp : breakpoints) {
        // A breakpoint left out here gets no branch in the block, so a stop there goes back to the
        // debugger undecided.
        if (bp.status != 1 || bp.number <= 0 || bp.condition.empty())
            continue;
        kxConditionParser parser(bp.condition);
        ServerCondition c;
        c.op = PlsqlOperator(parser);
        if (c.op.empty() || parser.GetName().empty())
            continue;
        c.number = bp.number;
        c.name = parser.GetName();
        c.value = parser.GetValue();
        c.text = parser.IsText();
        out.push_back(c);
    }
    return out;
}

wxString ContinuePastFalseConditions(const std::vector<ServerCondition>& conditions)
{
    wxString tests;
    for (size_t k = 0; k < conditions.size(); ++k) {
        const ServerCondition& c = conditions[k];
        // Bind numbers follow the vector's order from 1, so the first condition uses :b1, :n1 and
        // :v1. The caller has to bind in that same order. The operator is the one part written
        // into the text, as SQL can't bind it.
        const wxString n = wxString::Format("%zu", k + 1);
        tests += wxString(k == 0 ? "    IF" : "    ELSIF") + " runinf.breakpoint = :b" + n + " THEN\n" +
                 "      vret := SYS.DBMS_DEBUG.GET_VALUE(:n" + n + ", 0, val, NULL);\n" +
                 "      IF vret = 32 THEN\n"
                 "        pass := TRUE;\n"
                 "      ELSIF vret = 0 THEN\n";
        // Either test sets pass only when the condition is definitely false. For n >= 10, a value
        // of 7 makes NOT (7 >= 10) true and the loop goes on; 10 ends it. A NULL on either side
        // makes the test NULL, so pass stays FALSE and the stop is kept.
        if (c.text) {
            // The debugger compares the value without its trailing blanks
            // (a CHAR's padding among them).
            tests += "        IF NOT (RTRIM(val, ' ' || CHR(9) || CHR(10) || CHR(11) || CHR(12) || CHR(13)) " + c.op +
                     " :v" + n + ") THEN\n"
                     "          pass := TRUE;\n"
                     "        END IF;\n";
        } else {
            // Numbers as the debugger reads them, in binary doubles; a text
            // that is no number raises and is left to it.
            tests += "        BEGIN\n"
                     "          lnum := TRIM(val);\n"
                     "          rnum := TRIM(:v" + n + ");\n"
                     "          IF NOT (lnum " + c.op + " rnum) THEN\n"
                     "            pass := TRUE;\n"
                     "          END IF;\n"
                     "        EXCEPTION\n"
                     "          WHEN OTHERS THEN\n"
                     "            pass := FALSE;\n"
                     "        END;\n";
        }
        tests += "      END IF;\n";
    }
    // Closes the IF opened by the first condition, which is why the list may not be empty.
    tests += "    END IF;\n";
    // pass is reset at each stop, or one false condition would carry over to the next. With :most
    // at 2, two stops can be passed and a third is handed back untested.
    return "DECLARE\n"
           "  runinf SYS.DBMS_DEBUG.runtime_info;\n"
           "  ret BINARY_INTEGER;\n"
           "  vret BINARY_INTEGER;\n"
           "  val VARCHAR2(4000);\n"
           "  passes BINARY_INTEGER := 0;\n"
           "  pass BOOLEAN;\n"
           "  lnum BINARY_DOUBLE;\n"
           "  rnum BINARY_DOUBLE;\n"
           "BEGIN\n"
           "  LOOP\n"
           "    ret := SYS.DBMS_DEBUG.CONTINUE(runinf, :break,\n"
           "      0 + dbms_debug.info_getlineinfo + dbms_debug.info_getbreakpoint +\n"
           "      dbms_debug.info_getstackdepth + dbms_debug.info_getoerinfo + 0);\n"
           "    EXIT WHEN ret <> 0 OR runinf.reason <> 3 OR passes >= :most;\n"
           "    passes := passes + 1;\n"
           "    pass := FALSE;\n" +
           tests +
           "    EXIT WHEN NOT pass;\n"
           "  END LOOP;\n"
           "  SELECT ret, runinf.reason, runinf.program.name, runinf.program.owner, runinf.line#,\n"
           "         runinf.program.namespace, runinf.breakpoint\n"
           "    INTO :ret, :reason, :name, :owner, :line, :namespace, :breakpoint\n"
           "    FROM sys.DUAL;\n"
           "END;";
}
