/*
 * Checks the text that grants turn into: GRANT statements for whole objects and for single
 * columns, with queue calls added for queue privileges. The first two tests fill a Grant by hand
 * and write it to a memory buffer. The last one files grants under a Dictionary's grantor and
 * writes them both through a table and through the grantor. Expected strings are compared whole,
 * so statement order, letter case, quoting and terminators all count.
 */
#include <gtest/gtest.h>

#include <string>

#include "metadict/dictionary.h"
#include "metadict/text_output.h"
#include "metadict/write_settings.h"

namespace {

using namespace OraMetaDict;

// A buffer that is still null reads as an empty string. The length comes from GetPosition, so the
// text needs no terminating zero.
std::string Text(const TextOutputInMEM& out)
{
    return out.GetBuffer() ? std::string(out.GetBuffer(), out.GetPosition()) : "";
}

Grant MakeGrant(const char* owner, const char* name, const char* grantee)
{
    Grant g;
    g.m_strOwner = owner;
    g.m_strName = name;
    g.m_strGrantee = grantee;
    return g;
}

TEST(GrantWriterTest, PrivilegesWithoutAndWithGrantOption)
{
    Grant g = MakeGrant("SCOTT", "EMP", "CLERK");
    // Given as UPDATE, SELECT but expected as SELECT,UPDATE: the names come out sorted. Object
    // privileges precede column privileges, and within each group the plain ones precede those
    // with the grant option.
    g.m_setPrivileges = {"UPDATE", "SELECT"};
    g.m_setGrantablePrivileges = {"INSERT"};
    g.m_mapColPrivileges["UPDATE"] = {"B", "A"};
    g.m_mapColPrivileges["REFERENCES"] = {"ID"};
    g.m_mapGrantableColPrivileges["INSERT"] = {"Mixed"};

    TextOutputInMEM out;
    out.SetIndent(4);  // grants start at the left margin
    g.Write(out, WriteSettings());
    EXPECT_EQ(Text(out),
              "GRANT SELECT,UPDATE ON emp TO clerk;\n"
              "GRANT INSERT ON emp TO clerk WITH GRANT OPTION;\n"
              "GRANT REFERENCES(id), UPDATE(a, b) ON emp TO clerk;\n"
              "GRANT INSERT(\"Mixed\") ON emp TO clerk WITH GRANT OPTION;\n");

    WriteSettings s;
    s.m_bOwnerPrefix = true;
    // The terminator directly follows the statement, so its own leading newline puts the slash on
    // a separate line.
    s.m_strTerminator = "\n/";
    Grant only = MakeGrant("SCOTT", "EMP", "PUBLIC");
    only.m_setPrivileges = {"SELECT"};
    TextOutputInMEM upper(false, 0);
    only.Write(upper, s);
    EXPECT_EQ(Text(upper), "GRANT SELECT ON SCOTT.EMP TO PUBLIC\n/\n");
}

TEST(GrantWriterTest, QueuePrivilegesAddTheQueueCalls)
{
    Grant g = MakeGrant("SCOTT", "ORDERS_Q", "APP");
    g.m_setPrivileges = {"ENQUEUE"};
    // The GRANT line lists DEQUEUE first, while the queue calls put enqueue before dequeue. The
    // last argument of each call carries the grant option.
    g.m_setGrantablePrivileges = {"DEQUEUE", "ENQUEUE"};
    TextOutputInMEM out;
    g.Write(out, WriteSettings());
    EXPECT_EQ(Text(out),
              "GRANT ENQUEUE ON orders_q TO app;\n"
              "exec Dbms_Aqadm.Grant_Queue_Privilege('enqueue', 'orders_q','app', FALSE);\n"
              "GRANT DEQUEUE,ENQUEUE ON orders_q TO app WITH GRANT OPTION;\n"
              "exec Dbms_Aqadm.Grant_Queue_Privilege('enqueue', 'orders_q','app', TRUE);\n"
              "exec Dbms_Aqadm.Grant_Queue_Privilege('dequeue', 'orders_q','app', TRUE);\n");

    // A quote in a name cannot close the literal of the queue call.
    Grant odd = MakeGrant("SCOTT", "Q'X", "APP");
    odd.m_setPrivileges = {"DEQUEUE"};
    out.Erase();
    odd.Write(out, WriteSettings());
    EXPECT_EQ(Text(out),
              "GRANT DEQUEUE ON \"Q'X\" TO app;\n"
              "exec Dbms_Aqadm.Grant_Queue_Privilege('dequeue', '\"Q''X\"','app', FALSE);\n");
}

TEST(GrantWriterTest, ObjectGrantsComeFromTheOwnersGrantorInGrantOrder)
{
    Dictionary d;
    Table& emp = d.CreateTable("SCOTT", "EMP");
    Grantor& grantor = d.CreateGrantor("SCOTT");
    auto add = [&](const char* key, const char* name, const char* grantee, const char* privilege) {
        Grant& g = grantor.CreateGrant("SCOTT", key);
        g.m_strOwner = "SCOTT";
        g.m_strName = name;
        g.m_strGrantee = grantee;
        g.m_setPrivileges = {privilege};
    };
    // Keys run in creation order, but output goes by object name and then grantee: BOB under key 3
    // precedes ZED under key 1.
    add("1", "EMP", "ZED", "SELECT");
    add("2", "DEPT", "AMY", "SELECT");
    add("3", "EMP", "BOB", "DELETE");

    TextOutputInMEM out;
    emp.WriteGrants(out, WriteSettings());
    EXPECT_EQ(Text(out),
              "GRANT DELETE ON emp TO bob;\n"
              "GRANT SELECT ON emp TO zed;\n");

    out.Erase();
    grantor.Write(out, WriteSettings());
    EXPECT_EQ(Text(out),
              "GRANT SELECT ON dept TO amy;\n"
              "GRANT DELETE ON emp TO bob;\n"
              "GRANT SELECT ON emp TO zed;\n");

    // An owner without a grantor entry is an error.
    Table& other = d.CreateTable("HR", "EMP");
    EXPECT_THROW(other.WriteGrants(out, WriteSettings()), XNotFound);
}

}  // namespace
