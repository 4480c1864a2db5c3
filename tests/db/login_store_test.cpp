// Saved logins as rows and as the plain XML of login.xml.
#include <gtest/gtest.h>

#include <functional>

#include "db/login_store.h"

namespace {

// Fills the columns by position: user, database, time, mode, password, port. The XML writes its
// attributes in a different order, so the two must not be confused when a column is added.
LoginRow Row(const char* user, const char* db, const char* time, const char* mode,
             const char* password, const char* port)
{
    return {user, db, time, mode, password, port};
}

// A database gets its place from the first row that names it. Rows 0 and 2 share ORCL, so hr moves
// up next to scott and ahead of sys. Names are compared with their case here, so "orcl" gets an
// element of its own.
TEST(LoginStore, XmlGroupsUsersUnderTheirDatabaseInFirstUseOrder)
{
    const std::vector<LoginRow> rows = {
        Row("scott", "ORCL", "01-02-26 10:00 AM", "Normal", "tiger", ""),
        Row("sys", "S:dbhost", "", "SYSDBA", "", "1521:0"),
        Row("hr", "ORCL", "", "Normal", "", ""),
        Row("ann", "orcl", "", "SYSOPER", "", ""),
    };
    const std::string xml = LoginRowsToXml(rows);
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" ?>\n"
              "<DATABASES>\n"
              "    <DATABASE NAME=\"ORCL\">\n"
              "        <USER NAME=\"scott\" PASSWORD=\"tiger\" LASTLOGIN=\"01-02-26 10:00 AM\" "
              "CONNECT=\"Normal\" PORT=\"\" />\n"
              "        <USER NAME=\"hr\" PASSWORD=\"\" LASTLOGIN=\"\" CONNECT=\"Normal\" PORT=\"\" />\n"
              "    </DATABASE>\n"
              "    <DATABASE NAME=\"S:dbhost\">\n"
              "        <USER NAME=\"sys\" PASSWORD=\"\" LASTLOGIN=\"\" CONNECT=\"SYSDBA\" "
              "PORT=\"1521:0\" />\n"
              "    </DATABASE>\n"
              "    <DATABASE NAME=\"orcl\">\n"
              "        <USER NAME=\"ann\" PASSWORD=\"\" LASTLOGIN=\"\" CONNECT=\"SYSOPER\" PORT=\"\" />\n"
              "    </DATABASE>\n"
              "</DATABASES>\n");

    std::vector<LoginRow> back;
    ASSERT_TRUE(LoginRowsFromXml(xml, back));
    // Read back in file order: grouped by database.
    ASSERT_EQ(back.size(), 4u);
    // The grouping shows in the order: rows 0, 2, 1, 3 of the original list.
    EXPECT_EQ(back[0], rows[0]);
    EXPECT_EQ(back[1], rows[2]);
    EXPECT_EQ(back[2], rows[1]);
    EXPECT_EQ(back[3], rows[3]);
}

TEST(LoginStore, ReadingToleratesPaddingMissingPartsAndRejectsNonXml)
{
    std::vector<LoginRow> rows;
    // The three zeros and the line feed are the kind of tail that the Triple DES padding leaves on
    // a deciphered file. The attributes left out must read as empty strings, and a database
    // without users yields no row.
    const std::string padded = std::string("<DATABASES><DATABASE NAME=\"X\"><USER NAME=\"u\"/>"
                                           "</DATABASE><DATABASE NAME=\"EMPTY\"/></DATABASES>") +
                               std::string(3, '\0') + "\n";
    ASSERT_TRUE(LoginRowsFromXml(padded, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], Row("u", "X", "", "", "", ""));

    // rows still holds the entry from the previous call, so finding it empty proves that reading
    // replaces the contents instead of appending.
    EXPECT_TRUE(LoginRowsFromXml("<DATABASES/>", rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(LoginRowsFromXml("", rows));
    EXPECT_FALSE(LoginRowsFromXml("\x13\x8a garbage", rows));
    EXPECT_FALSE(LoginRowsFromXml("<DATABASES><DATABASE>", rows));
}

TEST(LoginStore, UnicodeSurvivesTheRoundTrip)
{
    std::vector<LoginRow> back;
    // Besides the umlauts, the password holds &, < and a double quote, which would break an XML
    // attribute if they were written unescaped.
    std::vector<LoginRow> named = {
        {wxString::FromUTF8("jürgen"), "DB", "", "Normal", wxString::FromUTF8("pässwörd&<\""), ""}};
    ASSERT_TRUE(LoginRowsFromXml(LoginRowsToXml(named), back));
    EXPECT_EQ(back, named);
}

// The result is an index into rows, or -1 when nothing matches. Unlike the grouping in the XML,
// this comparison ignores case, so rows 0 and 1 both fit ORCL and scott, and the lower index wins.
TEST(LoginStore, MatchingRowIgnoresCaseAndTakesTheFirstShown)
{
    const std::vector<LoginRow> rows = {
        Row("Scott", "orcl", "", "", "", ""),
        Row("SCOTT", "ORCL", "", "", "", ""),
        Row("hr", "ORCL", "", "", "", ""),
    };
    EXPECT_EQ(FindLoginRow(rows, "ORCL", "scott"), 0);
    EXPECT_EQ(FindLoginRow(rows, "Orcl", "HR"), 2);
    EXPECT_EQ(FindLoginRow(rows, "XE", "scott"), -1);
}

TEST(LoginStore, RowsOfLoginsAndFieldsOfRows)
{
    LoginFields alias;
    alias.user = "scott";
    alias.password = "tiger";
    alias.alias = "SANDBOX";
    // The mode was not set, so "Normal" is the default of LoginFields, and the password is kept
    // unless savePassword is turned off.
    EXPECT_EQ(MakeLoginRow(alias, "T"), Row("scott", "SANDBOX", "T", "Normal", "tiger", ""));
    alias.savePassword = false;
    EXPECT_EQ(MakeLoginRow(alias, "T")[LOGIN_PASSWORD], "");

    LoginFields direct;
    direct.user = "sys";
    direct.password = "pw";
    direct.bypass = true;
    direct.host = "H";
    direct.port = "1521";
    direct.sid = "S";
    direct.mode = "SYSDBA";
    // A direct login has no alias, so its parts are packed into two columns: SID and host become
    // "S:H", and the port carries a flag, 0 for a SID and 1 for a service. FieldsOfRow must take
    // both apart again.
    EXPECT_EQ(MakeLoginRow(direct, "T"), Row("sys", "S:H", "T", "SYSDBA", "pw", "1521:0"));
    direct.useService = true;
    const LoginRow row = MakeLoginRow(direct, "T");
    EXPECT_EQ(row[LOGIN_PORT], "1521:1");

    const LoginFields back = FieldsOfRow(row);
    EXPECT_TRUE(back.bypass);
    EXPECT_TRUE(back.useService);
    EXPECT_EQ(back.host, "H");
    EXPECT_EQ(back.port, "1521");
    EXPECT_EQ(back.sid, "S");
    EXPECT_EQ(back.mode, "SYSDBA");
    EXPECT_EQ(back.password, "pw");
    const LoginFields named = FieldsOfRow(MakeLoginRow(alias, "T"));
    EXPECT_FALSE(named.bypass);
    EXPECT_EQ(named.alias, "SANDBOX");
    // Empty because savePassword was switched off above, before this row was made.
    EXPECT_EQ(named.password, "");
}

// The steps build on the same LoginFields, so their order matters: each lambda supplies what the
// previous message asked for. The alias is filled from the start to show that it does not stand in
// for the host once bypass is on. The last step turns bypass off and clears the alias, and host,
// port and SID, though still filled, no longer count.
TEST(LoginStore, MissingFieldsAreAskedForInOrder)
{
    LoginFields f;
    f.alias = "left in the disabled field";
    const struct {
        std::function<void(LoginFields&)> fill;
        const char* message;
        const char* field;
    } steps[] = {
        {[](LoginFields&) {}, "Please Enter Login User", "user"},
        {[](LoginFields& x) { x.user = "u"; }, "Please Enter Password", "password"},
        {[](LoginFields& x) { x.password = "p"; x.bypass = true; }, "Please Enter Host", "host"},
        {[](LoginFields& x) { x.host = "h"; }, "Please Enter Port", "port"},
        {[](LoginFields& x) { x.port = "1"; }, "Please Enter SID/Service", "sid"},
        {[](LoginFields& x) { x.sid = "s"; }, "", ""},
        {[](LoginFields& x) { x.bypass = false; x.alias.clear(); }, "Please Enter Tns", "alias"},
    };
    for (const auto& step : steps) {
        step.fill(f);
        // Preset to a value that no step expects, so that the complete login proves the field name
        // is cleared.
        wxString which = "?";
        EXPECT_EQ(MissingLoginField(f, &which), step.message);
        EXPECT_EQ(which, step.field);
    }
}

TEST(LoginStore, ModeTexts)
{
    EXPECT_EQ(LoginMode("Normal"), 0u);
    EXPECT_EQ(LoginMode("SYSDBA"), 2u);
    EXPECT_EQ(LoginMode("SYSOPER"), 4u);
    // The texts are matched with their case; an unknown one falls back to the value of "Normal"
    // without an error.
    EXPECT_EQ(LoginMode("sysdba"), 0u);
}

}  // namespace
