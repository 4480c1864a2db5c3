#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "connection_sandbox.h"
#include "db/command_performer.h"
#include "db/connection.h"
#include "db/query.h"
#include "sqlplus/line_client.h"
#include "support/temp_dir.h"
#include "worksheet/data_grid_table.h"
#include "worksheet/result_export.h"

namespace {

TEST(ResultExport, ARowsWindowNotFetchedToItsEndIsExportedAsPartialAndSaysSo)
{
    auto session = dbtest::ConnectScott();
    kxDataGridTable table(new kxQuery(session.get(), wxString("select level n from dual connect by level <= 100")));
    table.initialFetch();
    ASSERT_TRUE(table.isPartial());
    vz::test::TempDir dir;
    const wxString path = wxString::FromUTF8(dir.file("part.tsv"));
    const ExportOutcome outcome = ExportTableToFile(table, ExportFormat::Tsv, path, ExportSettings());
    EXPECT_TRUE(outcome.written);
    EXPECT_TRUE(outcome.partial);
    EXPECT_EQ(outcome.rows, table.GetNumberRows());
    EXPECT_LT(outcome.rows, 100);
    const wxString message = ExportPartialText(outcome, path, wxString());
    EXPECT_TRUE(message.Contains(wxString::Format("only the %ld rows", outcome.rows))) << message;
    EXPECT_TRUE(message.Contains(path)) << message;

    wxString clip;
    const ExportOutcome text2 = ExportTableToText(table, ExportFormat::Tsv, ExportSettings(), clip);
    EXPECT_TRUE(text2.partial);
    EXPECT_TRUE(clip.StartsWith("N\t\n1\t\n2\t\n")) << clip.Left(20);
    EXPECT_EQ(ExportTableName("select n from scott.emp e where 1 = 1"), "scott.emp");
    EXPECT_EQ(ExportTableName("select fromage from t"), "t");
}

// An INSERT script runs back into a copy of its table and gives back every
// row with the same values, whatever the display formats hide (the default
// DD-MM-RR HH12:MI PM shows no century and no seconds); an object column,
// which no literal carries, is left out and named; an empty LOB stays empty.
// It replays unchanged both in the worksheet and in the line-mode client,
// which would take an "&" in a value for a substitution variable and a blank
// line or a line of "/" or "." inside a literal for the end of the statement.
TEST(ResultExport, AnSqlScriptReplaysIntoACopyWithTheSameValues)
{
    dbtest::RecreateUser("WS_EXPORT", "pw");
    auto session = dbtest::Connect("WS_EXPORT", "pw");
    for (const char* sql : {
             "create type addr_t as object (street varchar2(20), zip number(5))",
             "create table src (id number(4), hired date, stamp timestamp(6), big number, "
             "name varchar2(40), home addr_t, bytes blob, bd binary_double, bf binary_float)",
             "insert into src values (1, to_date('2024-03-02 22:20', 'YYYY-MM-DD HH24:MI'), "
             "timestamp '2024-03-02 10:20:30.123456', 98765432109876543210.123456, 'O''Brien', "
             "addr_t('Main', 12345), null, 1.7976931348623157e308d, 3.4028235e38f)",
             "insert into src values (2, to_date('1999-12-31', 'YYYY-MM-DD'), "
             "timestamp '1999-12-31 23:59:59.999999', -12345678901234567890123, "
             "'Zo\u00EB M\u00FCller-N\u00FA\u00F1ez', null, null, null, null)",
             "insert into src values (3, null, null, null, null, null, null, null, null)",
             "insert into src values (4, to_date('2000-01-01 00:00:00', 'YYYY-MM-DD HH24:MI:SS'), "
             "timestamp '2000-01-01 00:00:00', 1e-30, 'a \"b\" ''c''', addr_t(null, null), "
             "null, null, null)",
             "insert into src values (5, to_date('1899-07-14 06:30:59', 'YYYY-MM-DD HH24:MI:SS'), "
             "timestamp '2077-05-06 07:08:09.123456', null, "
             "'a' || chr(10) || '/' || chr(10) || '.' || chr(10) || chr(10) || 'b', null, hextoraw('DEADBEEF00FF'), "
             "0.1d + 0.2d, 0.1f)",
             "insert into src values (6, to_date('2080-12-31 23:59:58', 'YYYY-MM-DD HH24:MI:SS'), "
             "timestamp '1949-01-01 00:00:01', null, null, null, hextoraw('00'), "
             "binary_double_nan, -binary_float_infinity)",
             "insert into src values (7, null, null, null, 'R&D &dept. &&x & y', null, null, "
             "binary_double_infinity, binary_float_nan)",
             // Empty LOBs are no NULLs; lines a line-mode client reads as
             // its own (blank, "#" first, ";" last, a carriage return at the
             // end) stand in a value.
             "alter table src add (doc clob, ndoc nclob)",
             "update src set doc = 'one line' where id = 1",
             "update src set doc = empty_clob(), ndoc = empty_clob(), bytes = empty_blob() where id = 3",
             "update src set doc = 'x' || chr(10) || chr(10) || '#rem' || chr(10) || 'end;' || chr(10) || "
             "'  ' || chr(10) || 'y' || chr(13) || chr(10) || '/' || chr(10), "
             "ndoc = chr(10) || '.' || chr(10) || chr(10) where id = 5",
             "create table src_copy as select * from src where 1 = 0"})
        kxQuery(session.get(), wxString::FromUTF8(sql));
    session->commit();

    kxDataGridTable table(new kxQuery(session.get(), wxString("select * from src")));
    table.initialFetch();
    ExportSettings settings;
    settings.tableName = "SRC_COPY";
    settings.dateTimeFormat = kxConnection::DateTextFormat();
    wxString script;
    ASSERT_TRUE(ExportTableToText(table, ExportFormat::Sql, settings, script).written);
    EXPECT_TRUE(script.StartsWith("SET DEFINE OFF\n-- HOME is left out: ")) << script.Left(200);
    EXPECT_FALSE(script.Contains("<OBJECT>")) << script;

    // Every column written, compared by the server itself (NULLs count as equal).
    auto sameRows = [&] {
        kxQuery same(session.get(),
                     wxString("select count(*) from src s, src_copy c where s.id = c.id "
                              "and decode(s.hired, c.hired, 1, 0) = 1 "
                              "and decode(s.stamp, c.stamp, 1, 0) = 1 "
                              "and decode(s.big, c.big, 1, 0) = 1 "
                              "and decode(s.name, c.name, 1, 0) = 1 "
                              "and decode(s.bd, c.bd, 1, 0) = 1 "
                              "and decode(s.bf, c.bf, 1, 0) = 1 "
                              "and nvl(dbms_lob.compare(s.bytes, c.bytes), 0) = 0 "
                              "and nvl2(s.bytes, 1, 0) = nvl2(c.bytes, 1, 0) "
                              "and nvl(dbms_lob.compare(s.doc, c.doc), 0) = 0 "
                              "and nvl2(s.doc, 1, 0) = nvl2(c.doc, 1, 0) "
                              "and nvl(dbms_lob.compare(s.ndoc, c.ndoc), 0) = 0 "
                              "and nvl2(s.ndoc, 1, 0) = nvl2(c.ndoc, 1, 0)"));
        return same.eof() ? wxString("<no row>") : wxString(same.readValue());
    };

    // The worksheet: its script parser passes SET DEFINE OFF over and cuts
    // the INSERTs.
    wxString error;
    const std::vector<ScriptStatement> statements = ScriptStatements(ScriptLines(script), 0, &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(statements.size(), 7u) << script;
    for (const ScriptStatement& statement : statements) {
        try {
            kxQuery insert(session.get(), statement.sql);
            EXPECT_EQ(insert.rowsProcessed(), 1u) << statement.sql;
        } catch (const kxConnection::exception& e) {
            ADD_FAILURE() << statement.sql.utf8_str().data() << "\n" << e.utf8_str().data();
        }
    }
    session->commit();
    EXPECT_EQ(sameRows(), "7") << script;

    // The line-mode client, as @file: nothing asked, every row back.
    kxQuery(session.get(), wxString("delete from src_copy"));
    session->commit();
    vz::test::TempDir dir;
    const std::string path = dir.file("replay.sql");
    std::ofstream(path, std::ios::binary) << script.utf8_str().data();
    std::ostringstream printed;
    std::vector<std::string> asked;
    sqlplus::LineClient client(printed, [&](const std::string& prompt, std::string&, bool) {
        asked.push_back(prompt);
        return false;
    });
    ASSERT_TRUE(client.Connect("WS_EXPORT", "pw", dbtest::Login().connect.utf8_str().data()))
        << printed.str();
    client.Line("@" + path);
    client.Disconnect(true);
    EXPECT_TRUE(asked.empty()) << asked.front();
    EXPECT_EQ(printed.str().find("ORA-"), std::string::npos) << printed.str();
    EXPECT_EQ(printed.str().find("SP2-"), std::string::npos) << printed.str();
    EXPECT_EQ(sameRows(), "7") << printed.str();
    // The BLOBs came back as the bytes they hold, not as their hex text.
    kxQuery bytes(session.get(), wxString("select sum(dbms_lob.getlength(bytes)) from src_copy"));
    ASSERT_FALSE(bytes.eof());
    EXPECT_EQ(wxString(bytes.readValue()), "7") << script;
}

}  // namespace
