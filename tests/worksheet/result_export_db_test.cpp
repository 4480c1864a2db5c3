#include <gtest/gtest.h>

#include <memory>

#include "connection_sandbox.h"
#include "db/connection.h"
#include "db/query.h"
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

}  // namespace
