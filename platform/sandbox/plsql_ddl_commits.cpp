// DDL that EXECUTE IMMEDIATE runs commits before and after itself, as
// Oracle's does: the work done before it is committed even when the DDL then
// fails, and the work after it is a new transaction. A materialized view's
// refresh (DBMS_MVIEW.REFRESH, DBMS_SNAPSHOT.REFRESH) commits the same way,
// and so does every DBMS_AQADM procedure: a queue's definition, state and
// grants are the dictionary's, whatever AUTO_COMMIT says (it no longer
// counts in Oracle).
//
//   IF "SYS".plsql$may_end_transaction() THEN <COMMIT> ELSE <refused> END IF;
//   <the statement, in its guard when a block handles its errors>
//   IF "SYS".plsql$may_end_transaction() THEN <COMMIT> ELSE <refused> END IF;
//
// The commits stand outside the statement's guard (the server commits in no
// subtransaction), so a handler still takes the DDL's error, and one the DDL
// raised skips the second commit. Text known only at run time commits when
// "SYS".plsql$is_ddl says it is DDL.
//
// Where the server cannot end the transaction (a function, a procedure
// called atomic, inside a savepoint's subtransaction) the DDL's work stays
// in the caller's transaction, as before; a function a SQL statement called
// refuses it (ORA-14552) and a trigger always does (ORA-04092), as Oracle's
// do.
#include <regex>

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

using tok::K;

namespace {

bool DdlText(const std::string& text)
{
    // Session and system control statements do not commit.
    static const std::regex ddl(
        R"(^\s*(CREATE|DROP|ALTER|TRUNCATE|GRANT|REVOKE|COMMENT|RENAME|ANALYZE|PURGE|FLASHBACK)\b)",
        std::regex::icase);
    static const std::regex control(R"(^\s*ALTER\s+(SESSION|SYSTEM)\b)", std::regex::icase);
    return std::regex_search(text, ddl) && !std::regex_search(text, control);
}

// The text of a string literal token ('...' or q'[...]'), "" for others.
std::string LiteralText(const tok::Tok& t)
{
    if (t.k != K::String)
        return "";
    const std::string& s = t.text;
    size_t q = s.find('\'');
    if (q == std::string::npos)
        return "";
    return s.substr(q + 1);
}

}  // namespace

std::string BodyTranslator::DdlCommit(bool marked) const
{
    if (ctx_.trigger && !autonomous_trigger && !autonomous_)
        return "RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-04092: cannot COMMIT in a trigger';";
    std::string ended;
    for (const std::string& flag : locking_loops_)
        ended += " " + flag + " := true;";
    std::string refused = in_function_ ? " ELSE PERFORM \"SYS\".plsql$ddl_in_sql_check();" : "";
    // Written as the unit's own COMMIT, it makes the unit one that may
    // commit (plsql$calls_of reads that from its text), so it is called
    // where it may. Otherwise it commits only where the unit runs so for
    // another reason, and hides from that reading.
    std::string commit = marked ? "PERFORM \"SYS\".plsql$hold_cursors(); COMMIT;"
                                : "PERFORM \"SYS\".plsql$hold_cursors(); \"SQL$ROWCOUNT\" := 0; COMMIT;";
    return "IF \"SYS\".plsql$may_end_transaction() THEN " + commit + ended + refused + " END IF;";
}

void BodyTranslator::DdlCommits(int b, int stmt_end, bool literal, const std::string& literal_text)
{
    ddl_before_.clear();
    ddl_after_.clear();
    if (literal) {
        if (!DdlText(literal_text))
            return;
        commits = commits || !ctx_.trigger;
        ddl_before_ = DdlCommit(true) + " ";
        ddl_after_ = " " + DdlCommit(true);
        return;
    }
    // The text is evaluated once more for the test: only names, literals
    // and concatenations, which cannot fail nor change anything.
    std::vector<int> ss = tok::SigIndexes(t_, b, stmt_end);
    for (int k : ss) {
        const tok::Tok& t = t_[k];
        bool plain = t.k == K::Ident || t.k == K::QIdent || t.k == K::String || t.k == K::Bind || t.k == K::Dot ||
                     (t.k == K::Op && t.text == "||");
        if (!plain)
            return;
    }
    // Whether the text may be DDL is decided up front, as whether a unit may
    // commit is: a unit with a literal that begins a DDL statement (the
    // text built from it) may commit.
    bool marked = false;
    for (const tok::Tok& t : t_)
        marked = marked || (t.k == K::String && DdlText(LiteralText(t)));
    commits = commits || (marked && !ctx_.trigger);
    std::string test = "IF \"SYS\".plsql$is_ddl(" + Expr(b, stmt_end) + ") THEN ";
    ddl_before_ = test + DdlCommit(marked) + " END IF; ";
    ddl_after_ = " " + test + DdlCommit(marked) + " END IF;";
}

bool BodyTranslator::CommitsAsDdl(int i) const
{
    int n = static_cast<int>(t_.size());
    int k = i;
    if (W(k, "SYS") && Next(k) < n && t_[Next(k)].k == K::Dot)
        k = Next(Next(k));
    if (Next(k) >= n || t_[Next(k)].k != K::Dot)
        return false;
    int member = Next(Next(k));
    if (member >= n || (t_[member].k != K::Ident && t_[member].k != K::QIdent))
        return false;
    if (W(k, "DBMS_AQADM"))
        return true;
    return (W(k, "DBMS_MVIEW") || W(k, "DBMS_SNAPSHOT")) && tok::NameOf(t_[member]).rfind("REFRESH", 0) == 0;
}

bool BodyTranslator::EndsTransaction(int i) const
{
    int n = static_cast<int>(t_.size());
    int end = StatementEnd(i);
    bool ends = false;
    for (int k = i; k < end && k < n; k = Next(k)) {
        if (W(k, "ROLLBACK") && W(Next(k), "TO"))
            return false;  // rolls back to a savepoint that must stay
        if (W(k, "COMMIT") || W(k, "ROLLBACK") || CommitsAsDdl(k))
            ends = true;
        if (W(k, "EXECUTE") && W(Next(k), "IMMEDIATE")) {
            int s = Next(Next(k));
            ends = ends || (s < n && Next(s) < n && t_[Next(s)].k == K::Semi && DdlText(LiteralText(t_[s])));
        }
    }
    return ends;
}

}  // namespace sandbox::plsql
