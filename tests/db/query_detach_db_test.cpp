// A result grid owns its query and may keep it after its session was
// disconnected, reconnected or deleted: the query must then report the lost
// session instead of touching the freed client handles.
#include <gtest/gtest.h>

#include <functional>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"

namespace {

// Reads the first row of EMP with a fetch size that leaves rows on the server.
std::unique_ptr<kxQuery> OpenEmp(kxConnection* c)
{
    kxValueList none;
    auto q = std::make_unique<kxQuery>(c, "select empno, ename from emp order by empno", none, 2);
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(q->readValue().toInt(), 7369);
    EXPECT_FALSE(q->eof());
    return q;
}

void ExpectNotConnected(const std::function<void()>& call, const char* what)
{
    try {
        call();
        ADD_FAILURE() << what << " did not raise";
    } catch (const kxConnection::exception& e) {
        EXPECT_EQ(wxString(e), "Not connected") << what;
        EXPECT_EQ(e.GetCode(), 0) << what;
    }
}

void ExpectDetached(kxQuery& q)
{
    ExpectNotConnected([&] { q.eof(); }, "eof");
    ExpectNotConnected([&] { q.readValue(); }, "readValue");
    ExpectNotConnected([&] { delete q.readValue1(); }, "readValue1");
    // What was known before the session went stays readable.
    EXPECT_EQ(q.columns(), 2);
    EXPECT_EQ(q.describe().size(), 2u);
    EXPECT_EQ(q.rowsProcessed(), 2u);
}

TEST(QueryDetachDbTest, AQueryOutlivesTheEndOfItsSession)
{
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<kxConnection>&)> end;
    };
    const Case cases[] = {
        {"disconnect", [](std::unique_ptr<kxConnection>& c) { c->Disconnect(); }},
        {"reconnect", [](std::unique_ptr<kxConnection>& c) { c->Reconnect(); }},
        {"delete", [](std::unique_ptr<kxConnection>& c) { c.reset(); }},
        {"disconnect and delete",
         [](std::unique_ptr<kxConnection>& c) {
             c->Disconnect();
             c.reset();
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto c = dbtest::ConnectScott();
        kxConnection* const session = c.get();
        auto q = OpenEmp(session);
        // A query that has read all its rows holds no statement any more.
        auto done = std::make_unique<kxQuery>(session, "select 1 from dual");
        EXPECT_FALSE(done->eof());
        EXPECT_TRUE(done->eof());

        k.end(c);
        ExpectDetached(*q);
        EXPECT_EQ(q->GetConnection(), c ? session : nullptr);
        EXPECT_TRUE(done->eof());

        if (c && c->GetHandle()) {
            // The reconnected session serves new queries as before.
            kxQuery again(c.get(), "select count(*) from emp");
            ASSERT_FALSE(again.eof());
            EXPECT_EQ(again.readValue().toInt(), 14);
        }
        q.reset();
        done.reset();
        if (c)
            c->Disconnect();
    }
}

TEST(QueryDetachDbTest, ACursorOfABlockOutlivesItsSession)
{
    auto c = dbtest::ConnectScott();
    c->parse("begin open :o_C for select empno from emp order by empno; end;");
    std::vector<t_ListOut> outs(1);
    outs[0].name = "C";
    outs[0].mode = "OUT";
    outs[0].type = 16;
    c->execute(outs);
    ASSERT_NE(outs[0].value.statement, nullptr);
    kxQuery q(c.get(), outs[0].value.statement);
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.readValue().toInt(), 7369);
    c->Disconnect();
    ExpectNotConnected([&] { q.eof(); }, "eof");
}

TEST(QueryDetachDbTest, ADisconnectedSessionRefusesStatements)
{
    auto c = dbtest::ConnectScott();
    c->Disconnect();
    EXPECT_FALSE(c->IsConnected());
    EXPECT_EQ(c->GetStatement(), nullptr);
    ExpectNotConnected([&] { kxQuery q(c.get(), "select 1 from dual"); }, "kxQuery");
    ExpectNotConnected([&] { c->parse("select 1 from dual"); }, "parse");
    ExpectNotConnected([&] { c->executeStmt(); }, "executeStmt");
    std::vector<kxWValue> none;
    ExpectNotConnected([&] { c->execute("select 1 from dual", none); }, "execute");
    ExpectNotConnected([&] { c->commit(); }, "commit");
    ExpectNotConnected([&] { c->rollback(); }, "rollback");
    // Reconnect opens the session again.
    c->Reconnect();
    kxQuery q(c.get(), "select 1 from dual");
    EXPECT_FALSE(q.eof());
    c->Disconnect();
}

TEST(QueryDetachDbTest, BoundValuesOutliveTheirSession)
{
    // The values keep the LOB, date and timestamp handles of their binds
    // after the statement ran.
    auto c = dbtest::ConnectScott();
    std::unique_ptr<kxWValue> clob(kxWValue::createBinary("text", 4));
    std::unique_ptr<kxWValue> blob(kxWValue::createBinary("\x01\x02", 2));
    kxValueList values = {*clob, *blob, kxWValue(wxString("15-01-09 10:30 AM")),
                          kxWValue(wxString("15-01-09 10:30:15.12345"))};
    auto q = std::make_unique<kxQuery>(
        c.get(),
        "select length(:c<clob>), length(:b<blob>), :d<date>, :t<timestamp> from dual", values);
    EXPECT_NE(values[0].m_lob, nullptr);
    EXPECT_NE(values[2].m_date, nullptr);
    EXPECT_NE(values[3].m_timestamp, nullptr);
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(q->readValue().toInt(), 4);
    c->Disconnect();
    c.reset();
    EXPECT_EQ(wxString(values[2]), "15-01-09 10:30 AM");
    values.clear();
    q.reset();
}

}  // namespace
