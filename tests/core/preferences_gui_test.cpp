/*
 * Plays a user of the preferences dialog, kxOptions, and checks its getters, the property.xml it
 * saves and the date format shared with the rest of the program. The fixture gives each test its
 * own configuration folder through the ConfigPath option, which has to be set before a dialog is
 * created. Run queues the user's actions, opens the dialog modally and presses the closing button
 * from inside its event loop. A second dialog, or the same one shown again, then stands for the
 * next start or the next visit.
 */
#include <functional>
#include <map>

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

#include "core/date_text.h"
#include "core/options.h"
#include "core/preferences.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "support/toolkit_log.h"

namespace {

// Spells out the encoding, because the implicit conversion from std::string would go by the
// current locale.
wxString W(const std::string& s)
{
    return wxString::FromUTF8(s);
}

// Collects what is logged while it lives.
class CaptureLog : public wxLog {
public:
    // SetActiveTarget hands back the previous target, which the destructor puts in place again.
    // Objects of this class must therefore end in the reverse order of their creation.
    CaptureLog() : m_old(wxLog::SetActiveTarget(this)) {}
    ~CaptureLog() override { wxLog::SetActiveTarget(m_old); }
    wxString text;

protected:
    // Overrides the record step, so the plain message arrives without level or time. Each one ends
    // in a line break, which lets a test compare the number and order of messages in one string.
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        text += msg + "\n";
    }

private:
    wxLog* m_old;
};

// A configuration folder of its own for each test, with the default display
// formats restored afterwards.
class Preferences : public testing::Test {
protected:
    // Initialize comes first because it drops options added before it, ConfigPath included. The
    // display format is global state, so a format chosen in one test would otherwise show up in
    // the next.
    void SetUp() override
    {
        Options::Initialize();
        Options::AddOption("ConfigPath", W(m_dir.path()));
        SetDisplayDateTextFormat(DateTextFormat());
    }
    void TearDown() override { SetDisplayDateTextFormat(DateTextFormat()); }

    // Only names the file; it does not exist until a dialog has saved or a test has written it.
    std::string PropertyFile() const { return m_dir.path() + "/Config/property.xml"; }

    // Runs the dialog modally; `act` plays the user, then `button` is pressed.
    static int Run(kxOptions* dlg, std::function<void(kxOptions*)> act, wxWindowID button)
    {
        // ShowModal blocks until the dialog closes, so the actions are queued beforehand and run
        // once its event loop is going. Run does not return before that, which is why callers may
        // capture their locals by reference.
        dlg->CallAfter([dlg, act, button] {
            // A failed ASSERT inside `act` leaves only `act`; the button is still pressed, so the
            // dialog closes and the test does not hang.
            act(dlg);
            Press(dlg, button);
            // Help leaves the dialog open, so Cancel is needed to end the modal loop. The return
            // value then belongs to Cancel.
            if (button == wxID_HELP)
                Press(dlg, wxID_CANCEL);
        });
        return dlg->ShowModal();
    }
    // The event is handled before ProcessEvent returns, and as a command event it travels up from
    // the button to the dialog if the button does not take it.
    static void Press(kxOptions* dlg, wxWindowID id)
    {
        wxWindow* button = dlg->FindWindow(id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // Picks the first choice whose label ends in the given text, so a test can name
    // "(DD-Mon-RRRR)" without the words before it. A miss fails the test but returns only from
    // this helper.
    static void Choose(kxOptions* dlg, kxOptions::CONFIGKEY key, const wxString& labelEnd)
    {
        // Properties are registered under their labels, so LabelOf serves as the lookup name here
        // and in the tests below.
        wxPGProperty* prop = dlg->GetGrid()->GetPropertyByName(kxOptions::LabelOf(key));
        ASSERT_NE(prop, nullptr);
        const wxPGChoices& choices = prop->GetChoices();
        for (unsigned int i = 0; i < choices.GetCount(); ++i)
            if (choices.GetLabel(i).EndsWith(labelEnd)) {
                // Unlike a plain set, this runs validation and sends the change event, as an edit
                // by the user does. The value passed is the index of the choice.
                dlg->GetGrid()->ChangePropertyValue(prop, wxVariant(static_cast<long>(i)));
                return;
            }
        FAIL() << "no choice ending in " << labelEnd;
    }
    static void SetInt(kxOptions* dlg, kxOptions::CONFIGKEY key, long value)
    {
        dlg->GetGrid()->ChangePropertyValue(kxOptions::LabelOf(key), wxVariant(value));
    }

    // The framework builds a new fixture object for every test, so each starts in a folder without
    // a property.xml.
    vz::test::TempDir m_dir;
};

}  // namespace

TEST_F(Preferences, DefaultsWithoutASavedFile)
{
    // Windows of this kind are closed with Destroy, not delete, so that events still queued for
    // them can be dealt with first.
    auto* dlg = new kxOptions(nullptr);
    EXPECT_EQ(dlg->GetTitle(), "Options");
    EXPECT_EQ(dlg->GetGrid()->GetId(), 6000);
    EXPECT_EQ(dlg->GetDateFormat(), "DD-MM-RR");
    EXPECT_EQ(dlg->GetTimeFormat(), "HH12:MI PM");
    EXPECT_EQ(dlg->GetStrpDateFormat(), "%d-%m-%y");
    EXPECT_EQ(dlg->GetValueString(kxOptions::DISPLAY_TIME_IN_DATE), "When present");
    EXPECT_EQ(dlg->GetValueInt(kxOptions::FETCH_SIZE), 500);
    EXPECT_EQ(dlg->GetValueInt(kxOptions::SQL_EDITOR_FETCH_SIZE), 40);
    EXPECT_EQ(dlg->GetValueInt(kxOptions::DBMS_OUTPUT_BUFFER), 1000000);
    EXPECT_EQ(dlg->GetValueInt(kxOptions::CODE_COMPLETION_DELAY), 300);
    EXPECT_TRUE(dlg->GetValueBool(kxOptions::SHOW_OUTPUT_ON_ERROR));
    EXPECT_FALSE(dlg->GetValueBool(kxOptions::USE_DBA_VIEWS));
    EXPECT_EQ(dlg->GetValueString(kxOptions::EXTRACT_SEPARATOR), "/");
    EXPECT_EQ(dlg->GetValueString(kxOptions::COMPARE_FILE_PATH), wxGetHomeDir());
    // Size, family, face, style, weight, underlined: readers take the face
    // from the third part.
    EXPECT_EQ(dlg->GetValueString(kxOptions::EDITOR_FONT).utf8_string(),
              "12; Teletype; DejaVu Sans Mono; Normal; Normal; Not Underlined");
    EXPECT_EQ(kxOptions::GetTimeIntervalFormat(), "HH24:MI:SS.FF5");
    {
        // Each of the three calls asks a getter for an id it does not accept. The answer is false,
        // "" or 0 with one logged line per call, hence three equal lines. The inner block ends the
        // capture before the checks go on.
        CaptureLog log;
        EXPECT_FALSE(dlg->GetValueBool(kxOptions::EXTRACT_PRIMARY_KEY_INLINE));
        EXPECT_EQ(dlg->GetValueString(kxOptions::OCI_LIBRARY), "");
        EXPECT_EQ(dlg->GetValueInt(kxOptions::OCI_LIBRARY), 0);
        EXPECT_EQ(log.text, "Propertid id is invalid\nPropertid id is invalid\nPropertid id is invalid\n");
    }
    // Date text: the date alone at midnight, date and time a second later.
    EXPECT_EQ(dlg->PasteDateTime(2009, 0, 15, 0, 0, 0), "15-01-09");
    // The month counts from 0, so 0 is January. One second past midnight is enough to bring up the
    // time, though the format has no seconds and shows 12:00 AM.
    EXPECT_EQ(dlg->PasteDateTime(2009, 0, 15, 0, 0, 1), "15-01-09 12:00 AM");
    EXPECT_EQ(PasteDateTime(2009, 0, 15, 0, 0, 1), "15-01-09 12:00 AM");
    wxDateTime parsed = dlg->PasteFormat("15-01-09");
    // Has to stop the test here, since formatting an invalid date is not allowed.
    ASSERT_TRUE(parsed.IsValid());
    EXPECT_EQ(parsed.FormatISODate(), "2009-01-15");
    dlg->Destroy();
}

TEST_F(Preferences, ChosenDateFormatIsSavedReadBackAndUsed)
{
    auto* dlg = new kxOptions(nullptr);
    int rc = Run(dlg,
                 [](kxOptions* d) {
                     Choose(d, kxOptions::DATE_DISPLAY_FORMAT, "(DD-Mon-RRRR)");
                     Choose(d, kxOptions::DISPLAY_TIME_IN_DATE, "Always");
                 },
                 wxID_OK);
    EXPECT_EQ(rc, wxID_OK);
    EXPECT_EQ(dlg->GetDateFormat(), "DD-Mon-RRRR");
    // With "Always" the time is shown even at midnight, where the default "When present" gives the
    // date alone.
    EXPECT_EQ(PasteDateTime(2009, 0, 15, 0, 0, 0), "15-Jan-2009 12:00 AM");
    dlg->Destroy();

    // The file: declaration, root, then the grid's tree in grid order.
    TiXmlDocument doc;
    // Stops the test on failure, because everything below walks the loaded tree.
    ASSERT_TRUE(doc.LoadFile(PropertyFile().c_str()));
    const TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "VantrelDev");
    // Joining element name and NAME attribute lets one comparison cover kind, count and order of
    // the top-level entries.
    std::vector<std::string> categories;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        categories.push_back(std::string(e->Value()) + ":" + e->Attribute("NAME"));
    EXPECT_EQ(categories, (std::vector<std::string>{"CATEGORY:General", "CATEGORY:Session",
                                                     "CATEGORY:Extract DDL", "CATEGORY:Code Editor",
                                                     "CATEGORY:DIFFERENCE VIEWER",
                                                     "CATEGORY:External Program"}));
    const TiXmlElement* date = root->FirstChildElement()->FirstChildElement();
    ASSERT_NE(date, nullptr);
    EXPECT_STREQ(date->Attribute("NAME"), "Date display format");
    EXPECT_STREQ(date->Attribute("VALUE"), "DD-Mon-RRRR");
    const TiXmlElement* time = date->NextSiblingElement();
    EXPECT_STREQ(time->Attribute("VALUE"), "HH12:MI PM");
    // Two places after the time format, so one entry is stepped over. What follows is a category
    // nested inside General, not a top-level one, and its first child shows that a boolean is
    // saved as the word "True".
    const TiXmlElement* output = time->NextSiblingElement()->NextSiblingElement();
    EXPECT_STREQ(output->Value(), "CATEGORY");
    EXPECT_STREQ(output->Attribute("NAME"), "Automatically Show Output Window");
    EXPECT_STREQ(output->FirstChildElement()->Attribute("VALUE"), "True");
    // The buffer size is the second entry of the second category.
    const TiXmlElement* session = root->FirstChildElement()->NextSiblingElement();
    const TiXmlElement* buffer = session->FirstChildElement()->NextSiblingElement();
    EXPECT_STREQ(buffer->Attribute("NAME"), "DBMS Output buffer(bytes)");
    EXPECT_STREQ(buffer->Attribute("VALUE"), "1000000");

    // The next start: before the first login the saved format already
    // applies; the new dialog selects the same choice again.
    SetDisplayDateTextFormat(DateTextFormat());
    // Takes the configuration folder, not the file. The reset just before makes sure the format
    // can come only from property.xml and not from the dialog above.
    SetDisplayDateTextFormat(LoadSavedDateTextFormat(W(m_dir.path())));
    EXPECT_EQ(PasteDateTime(2009, 0, 15, 0, 0, 0), "15-Jan-2009 12:00 AM");
    // Reset once more, so that the shared format checked below must have been set by the new
    // dialog itself.
    SetDisplayDateTextFormat(DateTextFormat());
    auto* again = new kxOptions(nullptr);
    EXPECT_EQ(again->GetDateFormat(), "DD-Mon-RRRR");
    EXPECT_EQ(again->GetValueString(kxOptions::DISPLAY_TIME_IN_DATE), "Always");
    // Reading the file must not mark rows as modified, or an OK without edits would look like a
    // change to save.
    EXPECT_FALSE(again->GetGrid()->IsAnyModified());
    EXPECT_EQ(PasteDateTime(2009, 0, 15, 0, 0, 0), "15-Jan-2009 12:00 AM");
    // A 12-hour input with PM: 01:05 PM has to come back as 13:05:00.
    EXPECT_EQ(again->PasteFormat("15-Jan-2009 01:05 PM").FormatISOCombined(' '),
              "2009-01-15 13:05:00");
    again->Destroy();
}

TEST_F(Preferences, OkWithoutAChangeWritesNothing)
{
    auto* dlg = new kxOptions(nullptr);
    // The dialog still reports OK. The folder was empty at the start, so the absence of the file
    // proves that nothing was saved.
    EXPECT_EQ(Run(dlg, [](kxOptions*) {}, wxID_OK), wxID_OK);
    EXPECT_FALSE(wxFileName::FileExists(W(PropertyFile())));
    dlg->Destroy();
}

TEST_F(Preferences, CancelKeepsEditsUnsavedAndHelpRestoresTheSavedValues)
{
    auto* dlg = new kxOptions(nullptr);
    EXPECT_EQ(Run(dlg, [](kxOptions* d) { SetInt(d, kxOptions::FETCH_SIZE, 100); }, wxID_CANCEL),
              wxID_CANCEL);
    EXPECT_FALSE(wxFileName::FileExists(W(PropertyFile())));
    // Cancel skips the save but does not roll the grid back; the edit stays pending in the dialog.
    EXPECT_EQ(dlg->GetValueInt(kxOptions::FETCH_SIZE), 100);

    // The next OK saves the change made before the Cancel.
    EXPECT_EQ(Run(dlg, [](kxOptions*) {}, wxID_OK), wxID_OK);
    ASSERT_TRUE(wxFileName::FileExists(W(PropertyFile())));
    std::string saved = vz::test::ReadFile(PropertyFile());
    const std::string font = "12; Teletype; DejaVu Sans Mono; Normal; Normal; Not Underlined";
    // Must hold before the replacement, as std::string::replace throws when given npos as its
    // position.
    ASSERT_NE(saved.find(font), std::string::npos) << saved;
    // Changes the font in the file alone, so file and dialog now differ. The check after Help can
    // then tell a fresh read from values the dialog merely remembered.
    saved.replace(saved.find(font), font.size(),
                  "15; Teletype; DejaVu Sans Mono; Italic; Bold; Underlined");
    vz::test::WriteFile(PropertyFile(), saved);

    // Help replaces the edits with what the file holds.
    Run(dlg, [](kxOptions* d) { SetInt(d, kxOptions::FETCH_SIZE, 200); }, wxID_HELP);
    EXPECT_EQ(dlg->GetValueInt(kxOptions::FETCH_SIZE), 100);
    EXPECT_EQ(dlg->GetValueString(kxOptions::EDITOR_FONT).utf8_string(),
              "15; Teletype; DejaVu Sans Mono; Italic; Bold; Underlined");
    dlg->Destroy();
}

// A program chosen in its file chooser or typed into the grid keeps its
// whole path: in the getter, in property.xml and after the next start.
TEST_F(Preferences, ProgramFilesKeepTheirFullPath)
{
    const kxOptions::CONFIGKEY programs[] = {kxOptions::COMPARE_TOOL, kxOptions::TEXT_EDITOR,
                                             kxOptions::TKPROF_PATH,  kxOptions::FTP_CLIENT,
                                             kxOptions::SQLPLUS_PATH, kxOptions::TNSPING_PATH};
    // The number makes each path unique, so values swapped between rows are noticed, and the blank
    // catches a path cut at a space. A key with the value 7 gives "/opt/oracle/product
    // 7/bin/prog7".
    auto path = [](kxOptions::CONFIGKEY key) {
        return wxString::Format("/opt/oracle/product %d/bin/prog%d", static_cast<int>(key), static_cast<int>(key));
    };
    auto* dlg = new kxOptions(nullptr);
    Run(dlg,
        [&](kxOptions* d) {
            // The parity of the enum value decides the way in, so renumbering CONFIGKEY moves
            // programs from one branch to the other.
            for (kxOptions::CONFIGKEY key : programs) {
                // Half as the chooser hands its choice over, half as typed.
                if (key % 2)
                    d->GetGrid()->ChangePropertyValue(kxOptions::LabelOf(key), wxVariant(path(key)));
                else
                    d->GetGrid()->SetPropertyValueString(kxOptions::LabelOf(key), path(key));
            }
        },
        wxID_OK);
    for (kxOptions::CONFIGKEY key : programs)
        EXPECT_EQ(dlg->GetValueString(key), path(key)) << kxOptions::LabelOf(key);
    dlg->Destroy();

    // Flattens the tree into NAME and VALUE pairs, so the checks do not depend on the category a
    // program is listed in.
    std::map<std::string, std::string> saved;
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(PropertyFile().c_str()));
    // A std::function, because the lambda has to call itself by name. The loop covers siblings and
    // the recursion covers children; elements without VALUE are passed through but not recorded.
    std::function<void(const TiXmlElement*)> walk = [&](const TiXmlElement* e) {
        for (; e; e = e->NextSiblingElement()) {
            if (e->Attribute("VALUE"))
                saved[e->Attribute("NAME")] = e->Attribute("VALUE");
            walk(e->FirstChildElement());
        }
    };
    walk(doc.RootElement()->FirstChildElement());
    auto* again = new kxOptions(nullptr);
    for (kxOptions::CONFIGKEY key : programs) {
        const wxString label = kxOptions::LabelOf(key);
        // A label missing from the file makes operator[] yield an empty string, so it shows up as
        // a mismatch and not as a crash.
        EXPECT_EQ(W(saved[label.utf8_string()]), path(key)) << label;
        EXPECT_EQ(again->GetValueString(key), path(key)) << label;
    }
    again->Destroy();
}

// The dialog kept for the whole run, shown again after a path was set in it
// (typed, or handed over by the chooser, the property still selected): the
// path shows in the field and survives OK and Cancel.
TEST_F(Preferences, AKeptDialogShownAgainKeepsEveryPath)
{
    const kxOptions::CONFIGKEY paths[] = {kxOptions::COMPARE_TOOL,  kxOptions::COMPARE_FILE_PATH,
                                          kxOptions::TEXT_EDITOR,   kxOptions::TKPROF_PATH,
                                          kxOptions::FTP_CLIENT,    kxOptions::SQLPLUS_PATH,
                                          kxOptions::TNSPING_PATH};
    // Declared before the dialog, so it is already there while the dialog is built and outlives
    // its use.
    vz::test::FailOnToolkitComplaints quiet;
    auto* dlg = new kxOptions(nullptr);
    for (kxOptions::CONFIGKEY key : paths) {
        const wxString label = kxOptions::LabelOf(key);
        const wxString path = wxString::Format("/opt/oracle/bin %d/prog", static_cast<int>(key));
        // Reads the text in the visible editor rather than the stored value, and only if the row
        // for `label` is still the selected one. Otherwise it returns a marker that can equal no
        // path, so the comparison fails with a readable reason.
        auto shown = [&](kxOptions* d) {
            auto* editor = wxDynamicCast(d->GetGrid()->GetEditorControl(), wxTextCtrl);
            return editor && d->GetGrid()->GetSelection() == d->GetGrid()->GetPropertyByName(label)
                       ? editor->GetValue()
                       : wxString("(no editor)");
        };
        Run(dlg,
            [&](kxOptions* d) {
                wxPropertyGrid* grid = d->GetGrid();
                // Scrolled to, then clicked, as a user does.
                grid->EnsureVisible(label);
                // The second argument moves the focus into the editor as well, which the typed
                // branch needs to find a text control.
                ASSERT_TRUE(grid->SelectProperty(label, true)) << label;
                if (key % 2) {
                    grid->ChangePropertyValue(label, wxVariant(path));
                } else {
                    auto* editor = wxDynamicCast(grid->GetEditorControl(), wxTextCtrl);
                    ASSERT_NE(editor, nullptr) << label;
                    // Changes the text in the editor and nothing else. The value is not committed
                    // to the property yet, so pressing OK has to pick it up.
                    editor->SetValue(path);
                }
            },
            wxID_OK);
        EXPECT_EQ(dlg->GetValueString(key).utf8_string(), path.utf8_string()) << label;

        wxString reopened;
        // Nothing is edited in this visit or the next one. Showing the dialog and leaving it, by
        // Cancel and then by OK, must in itself not lose the path.
        Run(dlg, [&](kxOptions* d) { reopened = shown(d); }, wxID_CANCEL);
        EXPECT_EQ(reopened.utf8_string(), path.utf8_string()) << label;
        EXPECT_EQ(dlg->GetValueString(key).utf8_string(), path.utf8_string()) << label;
        Run(dlg, [&](kxOptions* d) { reopened = shown(d); }, wxID_OK);
        EXPECT_EQ(reopened.utf8_string(), path.utf8_string()) << label;
        EXPECT_EQ(dlg->GetValueString(key).utf8_string(), path.utf8_string()) << label;
        const std::string saved = vz::test::ReadFile(PropertyFile());
        // Expects NAME directly before VALUE, as they are written. The paths contain no character
        // that XML would escape, so they can be searched for as plain text.
        const std::string element =
            "NAME=\"" + label.utf8_string() + "\" VALUE=\"" + path.utf8_string() + "\"";
        EXPECT_NE(saved.find(element), std::string::npos) << label << "\n" << saved;
    }
    dlg->Destroy();
}

// Every row as a user reaches it, with the arrow keys (the grid scrolling
// along) or a click: the editor each row gets fits the row, and the grid
// moves, without the toolkit complaining. The number rows' spin arrows step
// the value within its limits.
TEST_F(Preferences, EveryRowIsEditedInItsRowWithoutToolkitComplaints)
{
    vz::test::FailOnToolkitComplaints quiet;
    auto* dlg = new kxOptions(nullptr);
    Run(dlg,
        [](kxOptions* d) {
            wxPropertyGrid* grid = d->GetGrid();
            std::vector<wxPGProperty*> rows;
            // Lists the rows in display order, category headings included and children of
            // collapsed rows left out. The order is fixed before the walk, so each key press has a
            // known target.
            for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_VISIBLE); !it.AtEnd(); ++it)
                rows.push_back(*it);
            // Guards against a nearly empty list, with which the walk below would pass without
            // testing anything.
            ASSERT_GT(rows.size(), 30u);
            // Selects without focusing an editor, because the arrow keys are meant for the grid
            // and not for a text control.
            ASSERT_TRUE(grid->SelectProperty(rows.front(), false));
            grid->SetFocus();
            for (size_t i = 1; i < rows.size(); ++i) {
                vz::test::SetToolkitContext("down to " + rows[i]->GetLabel().utf8_string());
                wxKeyEvent down(wxEVT_KEY_DOWN);
                // The constructor takes just the event type, so the key code is filled in by hand.
                down.m_keyCode = WXK_DOWN;
                down.SetEventObject(grid);
                grid->GetEventHandler()->ProcessEvent(down);
                vz::test::Pump(10);
                // Every press starts from the row reached before. One skipped row would put all
                // later ones off, so the walk stops at the first mismatch and Run cancels the
                // dialog.
                ASSERT_EQ(grid->GetSelection(), rows[i]);
            }

            // DBMS_OUTPUT_BUFFER has to come last: it stays selected, and the spin arrows fetched
            // below belong to the selected row.
            for (kxOptions::CONFIGKEY key : {kxOptions::CODE_COMPLETION_DELAY, kxOptions::DBMS_OUTPUT_BUFFER}) {
                const wxString label = kxOptions::LabelOf(key);
                vz::test::SetToolkitContext("click on " + label.utf8_string());
                grid->EnsureVisible(label);
                ASSERT_TRUE(grid->SelectProperty(label, true));
                vz::test::Pump(10);
            }
            // One above the lower limit, so the first step down reaches the limit and the second
            // must have no effect.
            SetInt(d, kxOptions::DBMS_OUTPUT_BUFFER, 1025);
            wxWindow* arrows = grid->GetEditorControlSecondary();
            ASSERT_NE(arrows, nullptr);
            // Clicks near the top edge for up and near the bottom edge for down, with press and
            // release as a pair. The step first lands in the editor, so it is committed before the
            // getter reads the value.
            auto press = [&](bool up) {
                const wxSize size = arrows->GetClientSize();
                for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
                    wxMouseEvent click(type);
                    click.SetPosition(wxPoint(size.x / 2, up ? 1 : size.y - 2));
                    click.SetEventObject(arrows);
                    arrows->GetEventHandler()->ProcessEvent(click);
                }
                vz::test::Pump(10);
                grid->CommitChangesFromEditor();
                return d->GetValueInt(kxOptions::DBMS_OUTPUT_BUFFER);
            };
            // Starting at 1025, two presses down give 1024 and again 1024, as the limit holds. Two
            // presses up then give 1025 and 1026, so the press at the limit left nothing behind.
            EXPECT_EQ(press(false), 1024);
            EXPECT_EQ(press(false), 1024);
            EXPECT_EQ(press(true), 1025);
            EXPECT_EQ(press(true), 1026);
        },
        wxID_CANCEL);
    dlg->Destroy();
}
