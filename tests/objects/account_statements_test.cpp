// The statements of the user, database link, sequence and synonym editors
// and of the directory, library and queue dialogs, from what their
// controls hold.
#include <gtest/gtest.h>

#include "objects/account_statements.h"
#include "objects/cluster_panel.h"

namespace {

// An array built here lets one EXPECT_EQ compare a whole list, so count and order are checked
// along with the text.
wxArrayString Lines(std::initializer_list<const char*> texts)
{
    wxArrayString out;
    for (const char* t : texts)
        out.Add(t);
    return out;
}

}  // namespace

TEST(AccountStatements, PasswordsAreQuotedAndOneHoldingAQuoteIsRefused)
{
    // Double quotes let a password with a blank stand in the statement as one word.
    EXPECT_EQ(QuotedPassword("my secret"), "\"my secret\"");
    // A double quote inside is not escaped: QuotedPassword gives back an empty text, and
    // PasswordProblem returns the message for it. An apostrophe passes, as it means nothing
    // between double quotes.
    EXPECT_EQ(QuotedPassword("a\"b"), "");
    EXPECT_NE(PasswordProblem("a\"b"), "");
    EXPECT_NE(PasswordProblem(""), "");
    EXPECT_EQ(PasswordProblem("Tiger'1"), "");
}

TEST(AccountStatements, NewUserCarriesIdentificationTablespacesAndGrants)
{
    UserChanges u;
    u.isNew = true;
    u.name = "BOB";
    // These flags choose the clauses. The user ext below sets identifyChanged alone and gets no
    // tablespace clause.
    u.identifyChanged = u.defaultTsChanged = u.tempTsChanged = true;
    u.password = "two words";
    u.defaultTablespace = "USERS";
    u.tempTablespace = "TEMP";
    u.rolesToGrant.Add("CONNECT");
    u.privsToGrant.Add("CREATE TABLE");
    // The second argument is a finished quota statement, put last as it stands. An empty one adds
    // no entry to the list.
    const wxArrayString sql = UserStatements(u, "ALTER USER BOB\nQUOTA 100K ON USERS\n");
    ASSERT_EQ(sql.size(), 5u);
    EXPECT_EQ(sql[0], "CREATE USER BOB IDENTIFIED BY \"two words\"\nDEFAULT TABLESPACE USERS\nTEMPORARY TABLESPACE TEMP\n");
    // System privileges come before roles, and DEFAULT ROLE follows the role grants. All of them
    // need the user that sql[0] creates.
    EXPECT_EQ(sql[1], "GRANT CREATE TABLE TO BOB");
    EXPECT_EQ(sql[2], "GRANT CONNECT TO BOB");
    EXPECT_EQ(sql[3], "ALTER USER BOB DEFAULT ROLE ALL");
    EXPECT_EQ(sql[4], "ALTER USER BOB\nQUOTA 100K ON USERS\n");

    // The recovery copy holds no password.
    u.maskPassword = true;
    // Only the first line is compared, because the tablespace clauses still follow. The blank
    // after BY stays where the password was.
    EXPECT_EQ(UserStatements(u, "")[0].BeforeFirst('\n'), "CREATE USER BOB IDENTIFIED BY ");

    UserChanges ext;
    ext.isNew = true;
    ext.name = "EXT";
    ext.identifyChanged = true;
    ext.identify = UserChanges::Externally;
    EXPECT_EQ(UserStatements(ext, "")[0], "CREATE USER EXT IDENTIFIED EXTERNALLY\n");
    ext.identify = UserChanges::Globally;
    ext.globalName = "cn=o'neil";
    // The global name is a string literal, so its apostrophe is doubled: o'neil becomes o''neil.
    EXPECT_EQ(UserStatements(ext, "")[0], "CREATE USER EXT IDENTIFIED GLOBALLY AS 'cn=o''neil'\n");
}

TEST(AccountStatements, ExistingUserCarriesOnlyWhatChanged)
{
    UserChanges u;
    u.name = "BOB";
    EXPECT_TRUE(UserStatements(u, "").empty());
    // The placeholder of a stored password is never sent.
    u.identifyChanged = true;
    // identifyChanged alone would ask for an IDENTIFIED clause; placeholderShown overrides it,
    // also in the lock statements below.
    u.placeholderShown = true;
    u.password = "***";
    EXPECT_TRUE(UserStatements(u, "").empty());
    u.lockChanged = true;
    // locked is still false, so a changed lock state means UNLOCK. Lock and expiry share one ALTER
    // USER in the next check.
    EXPECT_EQ(UserStatements(u, ""), Lines({"ALTER USER BOB ACCOUNT UNLOCK\n"}));
    u.locked = true;
    u.expire = true;
    EXPECT_EQ(UserStatements(u, ""), Lines({"ALTER USER BOB ACCOUNT LOCK\nPASSWORD EXPIRE\n"}));
    UserChanges roles;
    roles.name = "BOB";
    roles.defaultRolesChanged = true;
    // The list names the roles that are not default, which is why they end up after EXCEPT.
    roles.untickedRoles = Lines({"R1", "R2"});
    roles.privsToRevoke.Add("CREATE VIEW");
    EXPECT_EQ(UserStatements(roles, ""),
              Lines({"REVOKE CREATE VIEW FROM BOB", "ALTER USER BOB DEFAULT ROLE ALL EXCEPT R1,R2"}));
}

TEST(AccountStatements, QuotaStatementCarriesTheDifferences)
{
    // Recorded quotas are kilobytes as text, with -1 for unlimited. In an edited row an empty text
    // or the word unlimited, in either case, means the same as -1.
    const std::vector<RecordedQuota> recorded = {{"USERS", "100"}, {"TOOLS", "-1"}, {"SYSAUX", "5"}};
    // These are the tablespaces the rows started from. One that is listed here but has no row left
    // counts as removed.
    const wxArrayString loaded = Lines({"USERS", "TOOLS", "SYSAUX"});
    struct Case {
        std::vector<QuotaRow> rows;
        const char* expected;
    } cases[] = {
        {{{"USERS", "100"}, {"TOOLS", ""}, {"SYSAUX", "5"}}, ""},
        {{{"USERS", "200"}, {"TOOLS", "unlimited"}, {"SYSAUX", "5"}}, "ALTER USER BOB\nQUOTA 200K ON USERS\n"},
        {{{"USERS", ""}, {"TOOLS", "1"}, {"SYSAUX", "5"}},
         "ALTER USER BOB\nQUOTA UNLIMITED ON USERS\nQUOTA 1K ON TOOLS\n"},
        {{{"USERS", "100"}, {"TOOLS", ""}}, "ALTER USER BOB\nQUOTA 0K ON SYSAUX\n"},
        {{{"USERS", "100"}, {"TOOLS", ""}, {"SYSAUX", "5"}, {"DATA", "10"}, {"MORE", "Unlimited"}},
         "ALTER USER BOB\nQUOTA 10K ON DATA\nQUOTA UNLIMITED ON MORE\n"},
    };
    // In the second case USERS goes from 100 to 200 and gives QUOTA 200K, while unlimited equals
    // the recorded -1 and gives nothing. In the fourth the row of SYSAUX is gone, so its quota is
    // set to 0K.
    for (const Case& c : cases)
        EXPECT_EQ(UserQuotaStatement("BOB", recorded, c.rows, loaded), c.expected) << c.expected;
    // The result is the zero-based index of a bad row, or -1 if there is none.
    EXPECT_EQ(BadQuotaRow({{"USERS", "100"}, {"DATA", "UNLIMITED"}, {"X", ""}}), -1);
    // The statement adds the K itself, so a value with its own unit is refused.
    EXPECT_EQ(BadQuotaRow({{"USERS", "100"}, {"DATA", "10M"}}), 1);
    // Quota text goes into the statement unquoted, so further words would become clauses of their
    // own.
    EXPECT_EQ(BadQuotaRow({{"USERS", "1 ON SYSTEM QUOTA 5"}}), 0);
}

TEST(AccountStatements, DatabaseLinkStatement)
{
    DbLinkSpec l;
    l.name = "REMOTE";
    l.user = "scott";
    l.password = "ti ger";
    l.connectTo = "it's";
    // The password is put in double quotes and the connect text is a literal with its apostrophe
    // doubled; the link and user names go in bare.
    EXPECT_EQ(DbLinkStatement(l), "CREATE DATABASE LINK REMOTE\nCONNECT TO scott IDENTIFIED BY \"ti ger\"\nUSING 'it''s'");
    l.shared = l.isPublic = true;
    l.authUser = "auth";
    l.authPassword = "pw";
    // With no connect text the whole USING clause is left out. Masking then blanks both passwords
    // but keeps their clauses.
    l.connectTo.clear();
    l.maskPassword = true;
    EXPECT_EQ(DbLinkStatement(l), "CREATE SHARED PUBLIC DATABASE LINK REMOTE\nCONNECT TO scott IDENTIFIED BY \n"
                                  "AUTHENTICATED BY auth IDENTIFIED BY \n");
    // CURRENT_USER takes the place of the named user and also drops AUTHENTICATED BY, although
    // shared and authUser are still set.
    l.currentUser = true;
    EXPECT_EQ(DbLinkStatement(l), "CREATE SHARED PUBLIC DATABASE LINK REMOTE\nCONNECT TO CURRENT_USER\n");
}

TEST(AccountStatements, SequenceStatementWritesEditedFieldsOnly)
{
    SequenceSpec q;
    q.isNew = true;
    q.name = "S";
    // A new sequence without a cache value gets NOCACHE, though the field was not edited.
    EXPECT_EQ(SequenceStatement(q), "CREATE SEQUENCE S NOCACHE NOCYCLE NOORDER ");
    struct Case {
        const char* cache;
        const char* clause;
    } cases[] = {{"0", "NOCACHE "}, {"1", "NOCACHE "}, {"20", "CACHE 20 "}, {"-5", "NOCACHE "},
                 {"2.5", "NOCACHE "}, {"", ""}, {"99999999999999999999", "CACHE 99999999999999999999 "}};
    for (const Case& c : cases) {
        SequenceSpec a;
        a.name = "S";
        a.cacheEdited = true;
        a.cache = c.cache;
        // Whole numbers from 2 up are kept; 1, -5 and 2.5 turn into NOCACHE. An empty field writes
        // no cache clause in an ALTER. The twenty-digit value is beyond 64 bits and comes through
        // digit for digit.
        EXPECT_EQ(SequenceStatement(a), wxString("ALTER SEQUENCE S ") + c.clause + "NOCYCLE NOORDER ") << c.cache;
    }
    q.isNew = false;
    q.order = true;
    q.maxEdited = true;
    q.maxValue = "100";
    // The cache was not edited, so an ALTER leaves it out, while the cycle and order words are
    // written regardless.
    EXPECT_EQ(SequenceStatement(q), "ALTER SEQUENCE S MAXVALUE 100 NOCYCLE ORDER ");
    EXPECT_EQ(QualifiedName("SCOTT", "S", "SCOTT"), "S");
    // The owner is compared with its case, so scott is not taken for SCOTT and the prefix stays.
    EXPECT_EQ(QualifiedName("scott", "S", "SCOTT"), "scott.S");
}

TEST(AccountStatements, SynonymOfAnotherOwnerIsCreatedInThatSchema)
{
    EXPECT_EQ(SynonymStatement(true, "PUBLIC", "E", "SYSTEM", "SCOTT", "EMP", ""),
              "CREATE PUBLIC SYNONYM E\nFOR SCOTT.EMP");
    // BOB is not the session user SYSTEM, so the synonym gets his prefix; the database link
    // follows the object after @.
    EXPECT_EQ(SynonymStatement(false, "BOB", "E", "SYSTEM", "SCOTT", "EMP", "L"), "CREATE SYNONYM BOB.E\nFOR SCOTT.EMP@L");
    EXPECT_EQ(SynonymStatement(false, "SYSTEM", "E", "SYSTEM", "SCOTT", "EMP", ""), "CREATE SYNONYM E\nFOR SCOTT.EMP");
}

TEST(AccountStatements, DirectoryLibraryAndQueueTexts)
{
    EXPECT_EQ(DirectoryStatement("D", "/tmp/o'k"), "CREATE OR REPLACE DIRECTORY D AS '/tmp/o''k'");
    EXPECT_EQ(LibraryStatement("SCOTT", "L", "/lib/x.so"), "CREATE OR REPLACE library SCOTT.L AS '/lib/x.so'");
    QueueSpec q;
    q.owner = "SCOTT";
    q.name = "Q";
    q.table = "QT";
    q.type = "NORMAL_QUEUE";
    q.maxRetries = "5";
    q.retryDelay = "0";
    q.retention = "0";
    q.comment = "it's";
    // No edited flag is set, yet each number is written: creating uses all fields, while altering
    // takes only those marked as edited.
    EXPECT_EQ(QueueCreateText(q), "begin\n\tsys.dbms_aqadm.create_queue(\n\tqueue_name => 'SCOTT.Q',\n\tqueue_table => "
                                  "'SCOTT.QT',\n\tqueue_type => sys.dbms_aqadm.normal_queue,\n\tmax_retries => 5,\n\t"
                                  "retry_delay => 0,\n\tretention_time => 0,\n\tcomment => 'it''s');\nend;\n/");
    q.maxRetries = "10";
    q.maxRetriesEdited = true;
    EXPECT_EQ(QueueAlterText(q), "begin\n\tsys.dbms_aqadm.alter_queue(\n\tqueue_name => 'SCOTT.Q',\n\t"
                                 "max_retries => 10);\nend;\n/");
    q.commentEdited = true;
    wxArrayString names, values;
    // The values travel as bind variables, so it's stays undoubled here, unlike in QueueAlterText.
    // Names and values are filled in step, one pair for each placeholder.
    EXPECT_EQ(QueueAlterBlock(q, names, values),
              "begin sys.dbms_aqadm.alter_queue(queue_name => :queue_name<CHAR[300]>, "
              "max_retries => to_number(:max_retries<CHAR[300]>), comment => :comment<CHAR[300]>); end;");
    EXPECT_EQ(names, Lines({"queue_name", "max_retries", "comment"}));
    EXPECT_EQ(values, Lines({"SCOTT.Q", "10", "it's"}));
    EXPECT_EQ(BadQueueNumber(q), "");
    // Exponent notation is refused, even though 1e3 can be read as a number.
    q.retryDelay = "1e3";
    q.retryDelayEdited = true;
    EXPECT_NE(BadQueueNumber(q), "");
}

TEST(AccountStatements, ClusterKeyColumnTypes)
{
    struct Case {
        const char* type;
        int length, scale;
        const char* spec;
    } cases[] = {{"NUMBER", 10, 2, "NUMBER(10,2)"}, {"NUMBER", 10, 0, "NUMBER(10)"}, {"NUMBER", 0, 0, "NUMBER"},
                 {"VARCHAR2", 0, 0, "VARCHAR2(0)"}, {"CHAR", 5, 3, "CHAR(5)"},      {"DATE", 7, 2, "DATE"},
                 {"UROWID", 100, 0, "UROWID(100)"}};
    // NUMBER drops a scale of 0 and, at length 0, the brackets too, whereas VARCHAR2 keeps its 0.
    // CHAR ignores the scale and DATE both numbers.
    for (const Case& c : cases)
        EXPECT_EQ(ClusterColumnSpec(c.type, c.length, c.scale), c.spec) << c.spec;
    // The result tells how many of the length and scale fields the type uses; the case of its name
    // does not matter.
    EXPECT_EQ(ClusterTypeFields("number"), 2);
    EXPECT_EQ(ClusterTypeFields("CHAR"), 1);
    EXPECT_EQ(ClusterTypeFields("TIMESTAMP"), 0);
}
