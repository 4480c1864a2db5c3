// Calls of units that may commit, in code whose statements run in guards.
//
// A guard is a server subtransaction, and the server commits or rolls back
// in none: a unit that reaches COMMIT or ROLLBACK must be called outside its
// caller's guard. Whether it may is known only when the call runs (the unit
// may be compiled again meanwhile), so a guarded call carries both forms:
//
//   IF "SYS".plsql$may_commit_unit('"SCOTT"."P"') THEN
//     BEGIN <arm>; CALL "SCOTT"."P"(); <take a pending error> END;   -- one line
//   ELSE <the guarded call> END IF;
//
// Unguarded, the call still hands the errors its caller handles back as a
// pending error (the unit is armed), so they reach the handlers; an error
// the unit raises where no guard of its own stands ends the call.
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_one_line.h"

namespace sandbox::plsql {

std::string BodyTranslator::UnlessCommits(const std::string& flat, const std::string& guarded) const
{
    std::string arm = ArmCall();
    if (arm.empty())
        return guarded;
    // The compile's check reads the guarded form; the same findings twice
    // would be listed twice.
    // The unit's arm goes where its call starts, after the functions the
    // statement calls first; without a mark, before the whole call.
    std::string call = flat;
    if (size_t mark = call.find(kCallMark); mark != std::string::npos)
        call.replace(mark, 1, arm);
    else
        call.insert(0, arm);
    std::string test =
        commit_test_.empty() ? "\"SYS\".plsql$may_commit_unit(" + tok::SqlLiteral(unit_call_) + ")" : commit_test_;
    return "IF " + test + " THEN " + SaveCallVariables() +
           "BEGIN PERFORM plpgsql_check_pragma('disable:check'); " + call + AfterCall() + " END; ELSE " +
           guarded + " END IF;";
}

void BodyTranslator::CommitOutsideGuard(Out& o, size_t at, const std::string& plain) const
{
    std::string flat;
    if (ArmCall().empty() || !OnOneLine(plain, flat))
        return;
    o.s.replace(at, std::string::npos, UnlessCommits(flat, o.s.substr(at)));
}

}  // namespace sandbox::plsql
