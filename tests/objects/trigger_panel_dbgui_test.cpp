// The trigger editor on a sandbox session: a trigger created through it
// fires, and a disabled trigger keeps its state and its names when saved.
#include <gtest/gtest.h>

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <memory>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "metadict/loader.h"
#include "objects/frame_access.h"
#include "objects/trigger_panel.h"

using namespace COMMOM;

namespace {

void Execute(kxConnection& session, const wxString& sql)
{
    std::vector<kxWValue> none;
    session.execute(sql, none);
}

wxString Scalar(kxConnection& session, const wxString& sql)
{
    kxQuery q(&session, sql);
    return q.eof() ? wxString() : wxString(q.readValue());
}

class TriggerPanelTest : public testing::Test {
  protected:
    void SetUp() override
    {
        frame = std::make_unique<wstest::SheetFrame>(config, dbtest::ConnectScott().release());
        SetObjectsFrame(frame->frame);
        OraMetaDict::Loader::SetListingSession(Session());
        DropTable();
        Execute(*Session(), "CREATE TABLE TRG_EMP (EMPNO NUMBER(4), SAL NUMBER(7,2), COMM NUMBER(7,2))");
    }
    void TearDown() override
    {
        DropTable();
        OraMetaDict::Loader::SetListingSession(nullptr);
        SetObjectsFrame(nullptr);
        frame->tab->GetConnection()->Disconnect();
        frame.reset();
    }
    void DropTable()
    {
        for (const char* sql : {"DROP TRIGGER TRG_EMP_BI", "DROP TRIGGER TRG_EMP_BU", "DROP TABLE TRG_EMP PURGE"}) {
            try {
                Execute(*Session(), sql);
            } catch (const wxString&) {
            }
        }
    }
    kxConnection* Session() const { return frame->tab->GetConnection(); }
    kxTriggerPanel* Open(const char* name, int status)
    {
        kxObjectInfo info;
        info.owner = "SCOTT";
        info.name = name;
        info.type = OT_TRIGGER;
        info.status = status;
        info.parent.owner = "SCOTT";
        info.parent.name = "TRG_EMP";
        info.parent.type = OT_TABLE;
        return new kxTriggerPanel(frame->tab, -1, info, "panel");
    }
    wxString CommOf(int empno)
    {
        return Scalar(*Session(), wxString::Format("SELECT NVL(TO_CHAR(COMM), 'null') FROM TRG_EMP WHERE EMPNO = %d",
                                                   empno));
    }

    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

TEST_F(TriggerPanelTest, CreatedRowTriggerFiresOnItsWhenAndStaysDisabledWhenSaved)
{
    kxTriggerPanel* panel = Open("TRG_EMP_BI", 1);
    panel->m_insert->SetValue(true);
    panel->m_fireFor->SetSelection(0);
    panel->m_when->SetText("new.sal > 1000");
    panel->m_body->SetText("BEGIN\n  :new.comm := 7;\nEND;");
    ASSERT_TRUE(panel->Compile());
    EXPECT_EQ(panel->GetObjectInfo().status, 0);

    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL) VALUES (1, 2000)");
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL) VALUES (2, 500)");
    EXPECT_EQ(CommOf(1), "7");
    EXPECT_EQ(CommOf(2), "null");

    Execute(*Session(), "ALTER TRIGGER TRG_EMP_BI DISABLE");
    kxTriggerPanel* loaded = Open("TRG_EMP_BI", 0);
    EXPECT_TRUE(loaded->IsDisabledInCatalog());
    EXPECT_TRUE(loaded->GetSQLs().empty()) << "an unchanged trigger sends nothing";
    EXPECT_TRUE(loaded->m_insert->IsChecked());
    EXPECT_EQ(loaded->m_fireFor->GetSelection(), 0);
    EXPECT_NE(loaded->m_notebook->FindPage(loaded->m_whenPage), wxNOT_FOUND);

    loaded->m_body->SetText("BEGIN\n  :new.comm := 8;\nEND;");
    ASSERT_EQ(loaded->GetSQLs().size(), 1u);
    EXPECT_TRUE(loaded->GetSQLs()[0].Contains("\nDISABLE\n"));
    EXPECT_TRUE(loaded->GetSQLs()[0].Contains("WHEN (")) << loaded->GetSQLs()[0];
    ASSERT_TRUE(loaded->Compile());
    EXPECT_EQ(Scalar(*Session(), "SELECT STATUS FROM ALL_TRIGGERS WHERE TRIGGER_NAME = 'TRG_EMP_BI'"), "DISABLED");
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL) VALUES (3, 2000)");
    EXPECT_EQ(CommOf(3), "null");

    Execute(*Session(), "ALTER TRIGGER TRG_EMP_BI ENABLE");
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL) VALUES (4, 2000)");
    EXPECT_EQ(CommOf(4), "8");
}

TEST_F(TriggerPanelTest, LoadedUpdateColumnsAndCorrelationNamesGoBackIntoTheStatement)
{
    Execute(*Session(), "CREATE TRIGGER TRG_EMP_BU BEFORE DELETE OR UPDATE OF SAL, COMM ON TRG_EMP\n"
                        "REFERENCING NEW AS N OLD AS O FOR EACH ROW\n"
                        "BEGIN\n  NULL;\nEND;");
    kxTriggerPanel* panel = Open("TRG_EMP_BU", 0);
    EXPECT_EQ(panel->m_newAs->GetValue(), "N");
    EXPECT_EQ(panel->m_oldAs->GetValue(), "O");
    EXPECT_TRUE(panel->m_update->IsChecked());
    EXPECT_TRUE(panel->m_delete->IsChecked());
    ASSERT_EQ(panel->m_columns->GetNumberRows(), 2);
    EXPECT_EQ(panel->m_columns->GetCellValue(0, 0), "SAL");
    EXPECT_EQ(panel->m_columns->GetCellValue(1, 0), "COMM");
    EXPECT_EQ(panel->m_trigger->GetValue(), "TRG_EMP_BU");

    panel->m_body->SetText("BEGIN\n  :n.comm := :o.comm;\nEND;");
    ASSERT_EQ(panel->GetSQLs().size(), 1u);
    const wxString sql = panel->GetSQLs()[0];
    EXPECT_TRUE(sql.Contains("DELETE OR UPDATE OF SAL,COMM\nON SCOTT.TRG_EMP\nREFERENCING OLD AS O NEW AS N\n"))
        << sql;
    EXPECT_FALSE(sql.Contains("DISABLE"));
    ASSERT_TRUE(panel->Compile());
    Execute(*Session(), "INSERT INTO TRG_EMP (EMPNO, SAL, COMM) VALUES (5, 1, 3)");
    Execute(*Session(), "UPDATE TRG_EMP SET COMM = 9 WHERE EMPNO = 5");
    EXPECT_EQ(CommOf(5), "3");
}

}  // namespace
