/*
 * Checks how a statement is classified by its text alone, with no session involved: one loop
 * passes each SQL text to EndOf and compares the end it gives.
 */
#include <gtest/gtest.h>

#include "db/transaction_watch.h"

namespace {

// Which statements end the session's transaction, and how: result tabs keep
// or drop what their grids wrote by it.
TEST(TransactionWatchTest, TellsHowAStatementEndsTheTransaction)
{
    // Letter case, leading blanks and leading comments must not matter. A rollback to a savepoint
    // gives None, with or without WORK, since the transaction goes on after it. The first word is
    // not enough: "alter table" commits but "alter session" does not.
    const struct {
        const char* sql;
        TransactionEnd end;
    } cases[] = {
        {"commit", TransactionEnd::Committed},
        {"  COMMIT WORK", TransactionEnd::Committed},
        {"rollback", TransactionEnd::RolledBack},
        {"-- undo it all\nRollback work", TransactionEnd::RolledBack},
        {"/* all */ rollback", TransactionEnd::RolledBack},
        {"rollback to savepoint before_edit", TransactionEnd::None},
        {"ROLLBACK WORK TO before_edit", TransactionEnd::None},
        {"create table t (n number)", TransactionEnd::Committed},
        {"truncate table t", TransactionEnd::Committed},
        {"alter table t add (m number)", TransactionEnd::Committed},
        {"alter session set nls_date_format = 'YYYY'", TransactionEnd::None},
        {"savepoint before_edit", TransactionEnd::None},
        {"update t set n = 1", TransactionEnd::None},
        {"", TransactionEnd::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transaction_watch::EndOf(wxString::FromUTF8(c.sql)), c.end) << c.sql;
}

}  // namespace
