// The storage monitor and the job manager on sandbox sessions, driven as a
// user drives them: views, tablespace pages, a job submitted through its
// dialog that the queue then runs, marked broken and deleted.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/radiobut.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "../worksheet/sheet_frame.h"
#include "connection_sandbox.h"
#include "core/date_text.h"
#include "core/message_manager.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "support/captured_log.h"
#include "support/temp_dir.h"
#include "tuning/job_manager.h"
#include "tuning/job_dates.h"
#include "tuning/job_properties.h"
#include "tuning/storage_monitor.h"
#include "tuning/tkprof_dialog.h"
#include "widgets/my_list_ctrl.h"

using vz::test::Pump;

namespace {

std::vector<wxString> Column(MyListCtrl* list, int col)
{
    std::vector<wxString> out;
    for (long i = 0; i < list->GetItemCount(); ++i)
        out.push_back(list->GetItemText(i, col));
    return out;
}

long Find(MyListCtrl* list, int col, const wxString& text)
{
    for (long i = 0; i < list->GetItemCount(); ++i)
        if (list->GetItemText(i, col) == text)
            return i;
    return -1;
}

wxString Scalar(kxConnection* con, const wxString& sql)
{
    kxQuery q(con, sql);
    return q.eof() ? wxString() : wxString(q.readValue());
}

class DbaTabs : public testing::Test {
protected:
    void Open(std::unique_ptr<kxConnection> session)
    {
        frame = std::make_unique<wstest::SheetFrame>(config, session.release());
        SetObjectsFrame(frame->frame);
    }
    void TearDown() override
    {
        frame.reset();
        SetObjectsFrame(nullptr);
    }
    vz::test::TempDir config;
    std::unique_ptr<wstest::SheetFrame> frame;
};

TEST_F(DbaTabs, StorageMonitorShowsTablespacesAndTheSelectedOnesPages)
{
    Open(dbtest::Connect("SYSTEM", dbtest::Login().systemPassword));
    auto* storage = new kxDbaStorage(frame->tab, wxID_ANY, COMMOM::kxObjectInfo(), "StorageManager");
    frame->tab->AddObjectPage(storage, COMMOM::kxObjectInfo());
    Pump(50);
    EXPECT_EQ(frame->tab->GetPageText(frame->tab->GetSelection()), "Storage Admin ");
    MyListCtrl* list = storage->TablespaceList();
    ASSERT_EQ(list->GetColumnCount(), 3);
    const std::vector<wxString> names = Column(list, 0);
    const std::vector<wxString> want = {"SYSAUX", "SYSTEM", "TEMP", "UNDOTBS1", "USERS"};
    EXPECT_EQ(names, want);

    storage->ViewBy()->SetSelection(1);
    wxCommandEvent choose(wxEVT_CHOICE, kxDbaStorage::ID_VIEW_BY);
    storage->ViewBy()->GetEventHandler()->ProcessEvent(choose);
    ASSERT_EQ(list->GetColumnCount(), 6);
    wxListItem heading;
    list->GetColumn(1, heading);
    EXPECT_EQ(heading.GetText(), "MB Alocated");
    // Every tablespace with data files, TEMP having temp files only.
    const std::vector<wxString> usage = {"SYSAUX", "SYSTEM", "UNDOTBS1", "USERS"};
    EXPECT_EQ(Column(list, 0), usage);

    // Selecting USERS fills the page on display, and turning pages fills each.
    const long users = Find(list, 0, "USERS");
    ASSERT_GE(users, 0);
    list->SetItemState(users, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump(20);
    MyListCtrl* full = storage->PageList(kxDbaStorage::PAGE_FULL);
    ASSERT_GT(full->GetItemCount(), 5);
    EXPECT_EQ(full->GetItemText(0, 0), "TABLESPACE_NAME");
    EXPECT_EQ(full->GetItemText(0, 1), "USERS");
    EXPECT_EQ(full->GetItemText(1, 0), "BLOCK_SIZE");
    storage->Details()->SetSelection(kxDbaStorage::PAGE_FILES);
    Pump(20);
    MyListCtrl* files = storage->PageList(kxDbaStorage::PAGE_FILES);
    ASSERT_EQ(files->GetItemCount(), 1);
    EXPECT_TRUE(files->GetItemText(0, 0).EndsWith("users01.dbf"));
    EXPECT_EQ(files->GetItemText(0, 2), "YES");
    storage->Details()->SetSelection(kxDbaStorage::PAGE_SEGMENTS);
    Pump(20);
    EXPECT_GE(Find(storage->PageList(kxDbaStorage::PAGE_SEGMENTS), 1, "EMP"), 0);

    // Flip turns the split direction and back.
    wxCommandEvent flip(wxEVT_TOOL, kxDbaStorage::ID_FLIP);
    storage->GetEventHandler()->ProcessEvent(flip);
    EXPECT_EQ(storage->Splitter()->GetSplitMode(), wxSPLIT_VERTICAL);
    storage->GetEventHandler()->ProcessEvent(flip);
    EXPECT_EQ(storage->Splitter()->GetSplitMode(), wxSPLIT_HORIZONTAL);

    // Closing the tab keeps every list's layout under the list's own name.
    frame.reset();
    SetObjectsFrame(nullptr);
    std::unique_ptr<wxFileConfig> layout(GetGuiConfig());
    for (const char* key : {"Tablespace.TABLESPACE.Width", "TbsDetail.Column.Width", "TbsDetail.Value.Width",
                            "TbsFiles.File.Width", "TbsSegments.Segment.Width"})
        EXPECT_TRUE(layout->HasEntry(wxString("/") + key)) << key;
}

TEST_F(DbaTabs, JobSubmittedInTheDialogRunsIsMarkedBrokenAndDeleted)
{
    dbtest::RecreateUser("VZ_JOB_GUI", "pw");
    Open(dbtest::Connect("VZ_JOB_GUI", "pw"));
    kxConnection* con = CurrentSession();
    std::vector<kxWValue> none;
    con->execute("CREATE TABLE ticks (at DATE)", none);
    auto* jobs = new kxJobs(frame->tab, wxID_ANY);
    frame->tab->AddNewEditor(jobs);
    Pump(20);
    EXPECT_EQ(frame->tab->GetPageText(frame->tab->GetSelection()), "Jobs Manager");
    EXPECT_EQ(jobs->JobList()->GetItemCount(), 0);

    long job = 0;
    {
        JobProperties dialog(jobs, wxID_ANY, 0, "", "Oracle Job Properties");
        EXPECT_EQ(dialog.m_logonUserText->GetValue(), "VZ_JOB_GUI");
        EXPECT_FALSE(dialog.m_nextDateText->GetValue().empty());
        dialog.m_whatText->ChangeValue("insert into ticks values (sysdate);");
        dialog.m_periodicCheck->SetValue(true);
        dialog.EnablePeriodically(true);
        wxCommandEvent every(wxEVT_RADIOBUTTON, 6002);
        every.SetEventObject(dialog.m_radios[0]);
        dialog.GetEventHandler()->ProcessEvent(every);
        EXPECT_EQ(dialog.m_expressionText->GetValue(), "sysdate+1/(24*60)");
        ASSERT_TRUE(dialog.SummitJob());
        job = dialog.Job();
    }
    ASSERT_GT(job, 0);
    jobs->RefreshData();
    ASSERT_EQ(jobs->JobList()->GetItemCount(), 1);
    EXPECT_EQ(jobs->JobList()->GetItemText(0, 0), wxString::Format("%ld", job));
    EXPECT_FALSE(jobs->JobList()->GetItemText(0, 4).empty());  // next date

    // The queue runs it as soon as it is due: now.
    wxString ran;
    for (int i = 0; i < 100 && ran != "1"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        ran = Scalar(con, "SELECT COUNT(*) FROM ticks");
    }
    EXPECT_EQ(ran, "1");
    jobs->RefreshData();
    ASSERT_EQ(jobs->JobList()->GetItemCount(), 1);
    EXPECT_EQ(jobs->JobList()->GetItemText(0, 1), "Scheduled");
    EXPECT_FALSE(jobs->JobList()->GetItemText(0, 5).empty());  // last date

    {
        JobProperties dialog(jobs, wxID_ANY, job, "Scheduled", "Oracle Job Properties");
        EXPECT_EQ(dialog.m_statusText->GetValue(), "Scheduled");
        EXPECT_EQ(dialog.m_whatText->GetValue(), "insert into ticks values (sysdate);");
        EXPECT_TRUE(dialog.m_periodicCheck->GetValue());
        EXPECT_EQ(dialog.m_expressionText->GetValue(), "sysdate+1/(24*60)");
        dialog.m_brokenCheck->SetValue(true);
        ASSERT_TRUE(dialog.ChangeJob());
    }
    jobs->RefreshData();
    ASSERT_EQ(jobs->JobList()->GetItemCount(), 1);
    EXPECT_EQ(jobs->JobList()->GetItemText(0, 1), "Pending");
    EXPECT_EQ(jobs->JobList()->GetItemText(0, 7), "Y");

    // Deleting runs on the program's session and commits there, as New and
    // Edit do: three removes leave no session behind, and another session
    // sees the jobs gone at once.
    con->execute("DECLARE j NUMBER; BEGIN SYS.DBMS_JOB.SUBMIT(j, 'NULL;', SYSDATE + 1); "
                 "SYS.DBMS_JOB.SUBMIT(j, 'NULL;', SYSDATE + 1); END;",
                 none);
    con->commit();
    jobs->RefreshData();
    ASSERT_EQ(jobs->JobList()->GetItemCount(), 3);
    auto dba = dbtest::Connect("SYSTEM", dbtest::Login().systemPassword);
    const wxString sessions = "SELECT COUNT(*) FROM v$session WHERE username = 'VZ_JOB_GUI'";
    const wxString before = Scalar(dba.get(), sessions);
    EXPECT_NE(before, "0");
    for (const wxString& number : Column(jobs->JobList(), 0))
        ASSERT_TRUE(jobs->RemoveJob(wxAtol(number))) << number;
    jobs->RefreshData();
    EXPECT_EQ(jobs->JobList()->GetItemCount(), 0);
    EXPECT_EQ(Scalar(dba.get(), "SELECT COUNT(*) FROM dba_jobs WHERE priv_user = 'VZ_JOB_GUI'"), "0");
    EXPECT_EQ(Scalar(dba.get(), sessions), before);
}

// Marking a job broken gives it the far date 1 January 4000; the dialog
// shows that date with its century, and taking the job out of Broken
// without touching the date keeps it, so the queue does not run the job at
// a moment nobody chose. An existing job's interval shows as its choice and
// goes back as it was when OK changes nothing.
TEST_F(DbaTabs, JobOutOfBrokenKeepsItsDateAndIntervalsShowAsTheirChoice)
{
    const DateTextFormat saved = DisplayDateTextFormat();
    SetDisplayDateTextFormat(DateTextFormat());  // "%d-%m-%y", 12-hour time
    dbtest::RecreateUser("VZ_JOB_KEEP", "pw");
    Open(dbtest::Connect("VZ_JOB_KEEP", "pw"));
    kxConnection* con = CurrentSession();
    std::vector<kxWValue> none;
    con->execute("CREATE TABLE job_log (at DATE, what VARCHAR2(20))", none);
    auto* jobs = new kxJobs(frame->tab, wxID_ANY);
    frame->tab->AddNewEditor(jobs);
    Pump(20);

    const wxDateTime later = wxDateTime::Now() + wxTimeSpan::Hours(3);
    long job = 0;
    {
        JobProperties dialog(jobs, wxID_ANY, 0, "", "Oracle Job Properties");
        dialog.m_nextDateText->ChangeValue(later.Format("%d-%m-%Y %I:%M %p"));
        dialog.m_whatText->ChangeValue("INSERT INTO job_log VALUES (SYSDATE, 'job A');");
        ASSERT_TRUE(dialog.SummitJob());
        job = dialog.Job();
    }
    ASSERT_GT(job, 0);
    const wxString jobDate = wxString::Format(
        "SELECT TO_CHAR(next_date, 'YYYY-MM-DD HH24:MI') || ' ' || broken FROM user_jobs WHERE job = %ld", job);
    EXPECT_EQ(Scalar(con, jobDate), later.Format("%Y-%m-%d %H:%M") + " N");
    {
        JobProperties dialog(jobs, wxID_ANY, job, "Scheduled", "Oracle Job Properties");
        EXPECT_EQ(dialog.m_nextDateText->GetValue(), later.Format("%d-%m-%Y %I:%M %p"));
        dialog.m_brokenCheck->SetValue(true);
        ASSERT_TRUE(dialog.ChangeJob());
    }
    EXPECT_EQ(Scalar(con, jobDate), "4000-01-01 00:00 Y");
    {
        JobProperties dialog(jobs, wxID_ANY, job, "Pending", "Oracle Job Properties");
        EXPECT_EQ(dialog.m_nextDateText->GetValue(), "01-01-4000 12:00 AM");
        EXPECT_TRUE(dialog.m_brokenCheck->GetValue());
        dialog.m_brokenCheck->SetValue(false);
        ASSERT_TRUE(dialog.ChangeJob());
    }
    EXPECT_EQ(Scalar(con, jobDate), "4000-01-01 00:00 N");
    // The queue looks for due jobs every second.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(Scalar(con, "SELECT COUNT(*) FROM job_log"), "0");

    struct Case {
        const char* interval;
        int radio;
        const char* number;
        bool periodic;
    };
    const Case cases[] = {
        {"sysdate+1/24", 6007, "", true},                // Every Hour
        {"SYSDATE + 1", 6009, "", true},                 // Every Day
        {"null", 6011, "", false},                       // runs once
        {"sysdate+6/24", 6008, "6", true},               // hours
        {"sysdate+45/(24*60)", 6006, "45", true},        // minutes
        {"TRUNC(SYSDATE) + 1 + 7/24", 6011, "", true},   // any other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        con->execute(wxString::Format("DECLARE j NUMBER; BEGIN SYS.DBMS_JOB.SUBMIT(j, 'NULL;', SYSDATE + 1, '%s'); "
                                      "END;",
                                      c.interval),
                     none);
        con->commit();
        const long n = wxAtol(Scalar(con, "SELECT MAX(job) FROM user_jobs"));
        {
            JobProperties dialog(jobs, wxID_ANY, n, "Scheduled", "Oracle Job Properties");
            EXPECT_EQ(dialog.m_periodicCheck->GetValue(), c.periodic);
            EXPECT_TRUE(dialog.m_radios[c.radio - JobProperties::ID_FIRST_RADIO]->GetValue());
            EXPECT_EQ(dialog.m_radios[0]->IsEnabled(), c.periodic);
            EXPECT_EQ(dialog.m_expressionText->GetValue(), c.interval);
            EXPECT_EQ(dialog.m_expressionText->IsEnabled(), c.periodic && c.radio == 6011);
            const wxTextCtrl* number = c.radio == 6006 ? dialog.m_minutesText
                                       : c.radio == 6008 ? dialog.m_hoursText
                                                         : dialog.m_daysText;
            EXPECT_EQ(number->GetValue(), c.number);
            EXPECT_EQ(number->IsEnabled(), c.periodic && *c.number);
            ASSERT_TRUE(dialog.ChangeJob());
        }
        EXPECT_EQ(Scalar(con, wxString::Format("SELECT interval FROM user_jobs WHERE job = %ld", n)), c.interval);
    }
    SetDisplayDateTextFormat(saved);
}

// OK sends what the user changed and nothing else: a run of the job while
// the dialog was open keeps the next date the run gave it, and a job taken
// out of "Run Periodically" (new or existing) runs once.
TEST_F(DbaTabs, JobDialogSendsOnlyWhatTheUserChanged)
{
    dbtest::RecreateUser("VZ_JOB_EDIT", "pw");
    Open(dbtest::Connect("VZ_JOB_EDIT", "pw"));
    kxConnection* con = CurrentSession();
    std::vector<kxWValue> none;
    con->execute("CREATE TABLE runs (n NUMBER)", none);
    auto* jobs = new kxJobs(frame->tab, wxID_ANY);
    frame->tab->AddNewEditor(jobs);
    Pump(20);
    auto untickPeriodic = [](JobProperties& dialog) {
        dialog.m_periodicCheck->SetValue(false);
        wxCommandEvent click(wxEVT_CHECKBOX, JobProperties::ID_PERIODIC);
        click.SetInt(0);
        click.SetEventObject(dialog.m_periodicCheck);
        dialog.GetEventHandler()->ProcessEvent(click);
    };
    auto of = [con](long job, const char* column) {
        return Scalar(con, wxString::Format("SELECT %s FROM user_jobs WHERE job = %ld", column, job));
    };
    const char* const nextDay = "CASE WHEN next_date BETWEEN SYSDATE + 0.9 AND SYSDATE + 1.1 THEN 'day' END";

    {
        JobProperties dialog(jobs, wxID_ANY, 0, "", "Oracle Job Properties");
        dialog.m_nextDateText->ChangeValue(job_dates::DialogText(wxDateTime::Now() + wxTimeSpan::Days(2),
                                                                 DisplayDateTextFormat()));
        dialog.m_whatText->ChangeValue("NULL;");
        dialog.m_periodicCheck->SetValue(true);
        dialog.EnablePeriodically(true);
        wxCommandEvent everyDay(wxEVT_RADIOBUTTON, 6009);
        dialog.GetEventHandler()->ProcessEvent(everyDay);
        untickPeriodic(dialog);
        ASSERT_TRUE(dialog.SummitJob());
        EXPECT_EQ(of(dialog.Job(), "interval"), "null");
    }

    con->execute("DECLARE j NUMBER; BEGIN SYS.DBMS_JOB.SUBMIT(j, 'insert into runs values (1);', SYSDATE + 3, "
                 "'SYSDATE + 1'); END;",
                 none);
    con->commit();
    const long job = wxAtol(Scalar(con, "SELECT MAX(job) FROM user_jobs"));
    {
        JobProperties dialog(jobs, wxID_ANY, job, "Scheduled", "Oracle Job Properties");
        // The job runs while the dialog is open: its next date moves.
        ASSERT_TRUE(jobs->RunJob(job));
        ASSERT_EQ(of(job, nextDay), "day");
        ASSERT_TRUE(dialog.ChangeJob());
        EXPECT_EQ(of(job, nextDay), "day");
    }
    auto moveTo = [&](const char* date) {
        con->execute(wxString::Format("BEGIN SYS.DBMS_JOB.NEXT_DATE(%ld, %s); END;", job, date), none);
        con->commit();
    };
    moveTo("SYSDATE + 3");
    {
        JobProperties dialog(jobs, wxID_ANY, job, "Scheduled", "Oracle Job Properties");
        moveTo("SYSDATE + 1");
        dialog.m_whatText->ChangeValue("insert into runs values (2);");
        ASSERT_TRUE(dialog.ChangeJob());
        EXPECT_EQ(of(job, "what"), "insert into runs values (2);");
        EXPECT_EQ(of(job, nextDay), "day");
        EXPECT_EQ(of(job, "interval"), "SYSDATE + 1");
    }
    {
        JobProperties dialog(jobs, wxID_ANY, job, "Scheduled", "Oracle Job Properties");
        EXPECT_TRUE(dialog.m_periodicCheck->GetValue());
        untickPeriodic(dialog);
        ASSERT_TRUE(dialog.ChangeJob());
        EXPECT_EQ(of(job, "interval"), "null");
        EXPECT_EQ(of(job, nextDay), "day");
    }
    // Run now, the job is done: it left the queue.
    ASSERT_TRUE(jobs->RunJob(job));
    EXPECT_EQ(Scalar(con, "SELECT SUM(n) FROM runs"), "3");
    EXPECT_EQ(Scalar(con, wxString::Format("SELECT COUNT(*) FROM user_jobs WHERE job = %ld", job)), "0");
}

// OK says "saved" only for what the database holds: after a commit that
// did not happen the dialog's next OK submits the job again, or commits the
// one still waiting in the session, and the interval sent is the choice
// the dialog shows, the preselected "Every Minute" too.
TEST_F(DbaTabs, JobDialogSavesWhatItShowsAfterACommitThatDidNotHappen)
{
    dbtest::RecreateUser("VZ_JOB_SAVE", "pw");
    Open(dbtest::Connect("VZ_JOB_SAVE", "pw"));
    kxConnection* con = CurrentSession();
    std::vector<kxWValue> none;
    con->execute("CREATE TABLE d (n NUMBER PRIMARY KEY DEFERRABLE INITIALLY DEFERRED)", none);
    auto* jobs = new kxJobs(frame->tab, wxID_ANY);
    frame->tab->AddNewEditor(jobs);
    Pump(20);
    auto other = dbtest::Connect("VZ_JOB_SAVE", "pw");
    auto stored = [&](const wxString& what) {
        return Scalar(other.get(), "SELECT COUNT(*) || ' ' || MAX(interval) || ' ' || MAX(broken) FROM user_jobs "
                                   "WHERE what = '" + what + "'");
    };
    const wxString later =
        job_dates::DialogText(wxDateTime::Now() + wxTimeSpan::Days(2), DisplayDateTextFormat());
    const struct {
        const char* name;
        // Makes the first OK fail after the job was submitted, and does
        // what comes before the second OK.
        std::function<void(JobProperties&)> refuse, between;
        bool periodic;
        const char* stored;
        // What the first OK says.
        const char* says = "";
    } cases[] = {
        {"commit rolled back by a deferred key",
         [&](JobProperties&) {
             con->execute("INSERT INTO d VALUES (1)", none);
             con->execute("INSERT INTO d VALUES (1)", none);
         },
         [](JobProperties&) {}, false, "1 null N", "was rolled back instead of committed"},
        // Broken refuses a date the submit took: the job waits uncommitted.
        {"Broken refused, then the date mended",
         [](JobProperties& dialog) {
             dialog.m_brokenCheck->SetValue(true);
             dialog.m_nextDateText->ChangeValue(wxString());
         },
         [&](JobProperties& dialog) { dialog.m_nextDateText->ChangeValue(later); }, false, "1 null Y",
         "Invalid date format"},
        {"Broken refused, then the session rolled back elsewhere",
         [](JobProperties& dialog) {
             dialog.m_brokenCheck->SetValue(true);
             dialog.m_nextDateText->ChangeValue(wxString());
         },
         [&](JobProperties& dialog) {
             con->rollback();
             dialog.m_nextDateText->ChangeValue(later);
         },
         false, "1 null Y", "Invalid date format"},
        {"preselected Every Minute", [](JobProperties&) {}, [](JobProperties&) {}, true,
         "1 sysdate+1/(24*60) N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString what = wxString::Format("/* %s */ NULL;", c.name);
        JobProperties dialog(jobs, wxID_ANY, 0, "", "Oracle Job Properties");
        dialog.m_whatText->ChangeValue(what);
        dialog.m_nextDateText->ChangeValue(later);
        if (c.periodic) {
            // "Every Minute" shows selected before any click.
            EXPECT_TRUE(dialog.m_radios[0]->GetValue());
            dialog.m_periodicCheck->SetValue(true);
            wxCommandEvent tick(wxEVT_CHECKBOX, JobProperties::ID_PERIODIC);
            tick.SetInt(1);
            tick.SetEventObject(dialog.m_periodicCheck);
            dialog.GetEventHandler()->ProcessEvent(tick);
            EXPECT_EQ(dialog.m_expressionText->GetValue(), "sysdate+1/(24*60)");
        }
        // What OK does: submit a new job, else change the one it has.
        auto ok = [&dialog] { return dialog.Job() == 0 ? dialog.SummitJob() : dialog.ChangeJob(); };
        c.refuse(dialog);
        vz::test::CapturedLog log;
        if (!ok()) {
            EXPECT_EQ(stored(what), "0  ");
            ASSERT_EQ(log.messages.size(), 1u);
            EXPECT_TRUE(log.messages[0].Contains(c.says)) << log.All();
            c.between(dialog);
            ASSERT_TRUE(ok());
        }
        EXPECT_EQ(stored(what), c.stored);
        EXPECT_EQ(log.messages.size(), *c.says ? 1u : 0u) << log.All();
    }
}

// The Tkprof dialog shows the server's trace settings where the user may
// read them, and opens without an error line where not: SCOTT may not read
// V$SESSION.
TEST_F(DbaTabs, TkprofServerFiguresWithoutAnErrorLine)
{
    for (const bool dba : {false, true}) {
        SCOPED_TRACE(dba ? "SYSTEM" : "SCOTT");
        Open(dba ? dbtest::Connect("SYSTEM", dbtest::Login().systemPassword)
                 : dbtest::Connect("SCOTT", dbtest::Login().scottPassword));
        {
            kxTkprof dialog(frame->frame, wxID_ANY, "Tkprof Shell", wxDefaultPosition, wxSize(671, 510),
                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
            auto* log = dynamic_cast<SimpleListLog*>(msgManager->FindLog(CurrentSession()->GetDisplayName()));
            EXPECT_TRUE(!log || log->GetLines().empty()) << (log ? wxJoin(log->GetLines(), '\n') : wxString());
            if (dba) {
                EXPECT_FALSE(dialog.GetServerField(3)->GetValue().empty());  // User Dump Dest
                EXPECT_EQ(dialog.GetServerField(1)->GetValue(), "TRUE");    // Timed Statistics
            }
        }
        TearDown();
    }
}

// A job a user submitted: a DBA with the DBA views on finds it in the Job
// Manager (without them only the DBA's own jobs show); "Run Selected Job"
// runs it for its owner. For anyone else the server refuses to run it, as
// Oracle does: a job is its owner's alone, a DBA's rights included.
TEST_F(DbaTabs, EveryUsersJobsForADbaAndRunSelectedJob)
{
    dbtest::RecreateUser("VZ_JOB_RUN", "pw");
    auto owner = dbtest::Connect("VZ_JOB_RUN", "pw");
    std::vector<kxWValue> none;
    owner->execute("CREATE TABLE runs (n NUMBER)", none);
    owner->execute("DECLARE j NUMBER; BEGIN SYS.DBMS_JOB.SUBMIT(j, 'insert into runs values (1);', SYSDATE + 1, "
                   "'SYSDATE + 1'); END;",
                   none);
    owner->commit();
    const wxString job = Scalar(owner.get(), "SELECT job FROM user_jobs");
    ASSERT_FALSE(job.empty());
    auto runSelected = [](kxJobs* jobs, long row) {
        jobs->JobList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxCommandEvent run(wxEVT_MENU, kxJobs::ID_RUN);
        jobs->GetEventHandler()->ProcessEvent(run);
    };
    auto log = [] {
        auto* lines = dynamic_cast<SimpleListLog*>(msgManager->FindLog(CurrentSession()->GetDisplayName()));
        return lines ? wxJoin(lines->GetLines(), '\n') : wxString();
    };

    Open(dbtest::Connect("SYSTEM", dbtest::Login().systemPassword));
    // The probe the program makes before it turns the DBA views on.
    EXPECT_NO_THROW(kxQuery(CurrentSession(), "SELECT 'x' from dba_source where 1=2"));
    CurrentSession()->SetUseDbaViews(true);
    auto* jobs = new kxJobs(frame->tab, wxID_ANY);
    frame->tab->AddNewEditor(jobs);
    Pump(20);
    const long row = Find(jobs->JobList(), 0, job);
    ASSERT_GE(row, 0);
    EXPECT_EQ(jobs->JobList()->GetItemText(row, 1), "Scheduled");
    EXPECT_EQ(jobs->JobList()->GetItemText(row, 2), "VZ_JOB_RUN");
    runSelected(jobs, row);
    EXPECT_TRUE(log().Contains("ORA-23421")) << log();
    CurrentSession()->SetUseDbaViews(false);
    jobs->RefreshData();
    EXPECT_LT(Find(jobs->JobList(), 0, job), 0);
    TearDown();

    Open(std::move(owner));
    jobs = new kxJobs(frame->tab, wxID_ANY);
    frame->tab->AddNewEditor(jobs);
    Pump(20);
    const long own = Find(jobs->JobList(), 0, job);
    ASSERT_GE(own, 0);
    runSelected(jobs, own);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(Scalar(CurrentSession(), "SELECT COUNT(*) FROM runs"), "1");
    // Run again later: the interval gave it its next date.
    EXPECT_EQ(Scalar(CurrentSession(), "SELECT CASE WHEN last_date IS NOT NULL AND next_date > SYSDATE THEN 'ran' END "
                                       "FROM user_jobs"),
              "ran");
}

}  // namespace
