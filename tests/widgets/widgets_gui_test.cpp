// The common widgets in windows: the sortable list with its stored layout
// and row removal, completion while typing, menu tools, the object icons,
// the time picker, gauge, chart, link, image view and multi-state button,
// and a screenshot of a frame holding each of them.
#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <memory>

#include "core/object_info.h"
#include "core/options.h"
#include "support/gui_helpers.h"
#include "support/temp_dir.h"
#include "widgets/auto_combo_box.h"
#include "widgets/hyperlink.h"
#include "widgets/hz_bar.h"
#include "widgets/image_box.h"
#include "widgets/menu_tool_bar.h"
#include "widgets/window_fit.h"
#include "widgets/multi_button.h"
#include "widgets/my_list_ctrl.h"
#include "widgets/own_gauge.h"
#include "widgets/system_image_list.h"
#include "widgets/time_picker.h"

using vz::test::Pump;

namespace {

// Gives each test its own shown frame. Widgets are created as its children and are deleted with
// it, so the tests seldom delete anything themselves.
class WidgetFrame : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "widgets", wxPoint(0, 0), wxSize(640, 480));
        frame->Show();
        Pump(30);
    }
    // Destroy only marks a frame for deletion; the pump lets the deletion happen before the next
    // test opens its frame.
    void TearDown() override
    {
        frame->Destroy();
        Pump(30);
    }
    wxFrame* frame = nullptr;
};

// Reads the cells through OnGetItemText, in the order shown rather than stored, which makes the
// effect of sorting and removing visible.
std::vector<wxString> Column(const MyListCtrl& list, int col)
{
    std::vector<wxString> out;
    for (long i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list.OnGetItemText(i, col));
    return out;
}

// The parent owns the list. Neither column gets a kind here, so a test that needs number order
// must set one before sorting.
MyListCtrl* NewList(wxWindow* parent, const wxString& name, bool save)
{
    auto* list = new MyListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 200),
                                wxLC_REPORT, name, save);
    list->InsertColumn(0, "N");
    list->InsertColumn(1, "NAME");
    return list;
}

// Sends the header click straight to the list's handler. ProcessEvent returns after the handlers
// have run, so the new order can be checked at once, without a real mouse or a pump.
void ClickHeader(MyListCtrl* list, int col)
{
    wxListEvent click(wxEVT_LIST_COL_CLICK, list->GetId());
    click.SetEventObject(list);
    click.m_col = col;
    list->GetEventHandler()->ProcessEvent(click);
}

TEST_F(WidgetFrame, ListSortsByKindAndHeaderClicks)
{
    MyListCtrl* list = NewList(frame, "L", false);
    list->SetColumnType(0, "INT");
    // The second cell carries the first one's text, so a later check can see that whole rows move
    // and not just the sorted cells.
    for (const char* n : {"9", "10", "-2"})
        list->AppendItem({n, wxString("row") + n});
    EXPECT_EQ(list->GetItemCount(), 3);

    // The first click on column 0 sorts ascending, the second reverses.
    ClickHeader(list, 0);
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"-2", "9", "10"}));
    EXPECT_EQ(Column(*list, 1), (std::vector<wxString>{"row-2", "row9", "row10"}));
    ClickHeader(list, 0);
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"10", "9", "-2"}));
    // Another column keeps the flag (descending); it has no type, so text.
    ClickHeader(list, 1);
    // Text in descending order: "row9" comes before "row10" because '9' is greater than '1', and
    // '-' is less than both.
    EXPECT_EQ(Column(*list, 1), (std::vector<wxString>{"row9", "row10", "row-2"}));
    EXPECT_EQ(list->GetColumnType(1), "STR");

    // Changing the kind does not reorder the rows by itself; the explicit sort after it does.
    list->SetColumnType(0, "STR");
    list->SortList(0, 0);
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"-2", "10", "9"}));

    // A row added after a sort shows last until the next sort.
    list->AppendItem({"-5"});
    EXPECT_EQ(Column(*list, 0).back(), "-5");
    EXPECT_EQ(list->OnGetItemText(3, 1), "");
    // Four rows occupy positions 0 to 3, so 4 is the first invalid one and gives a null pointer.
    EXPECT_EQ(list->GetData(4), nullptr);
    EXPECT_FALSE(list->IsItemValid(4));
    ASSERT_NE(list->GetData(3), nullptr);

    // Replacing the data shows exactly the new rows, each once.
    list->SetData({{"a"}, {"b"}});
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"a", "b"}));
    list->ChangeValue(1, 1, "changed");
    EXPECT_EQ(list->OnGetItemText(1, 1), "changed");
    list->ClearItems();
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(WidgetFrame, ListRemovesTheRowShownAtAPosition)
{
    MyListCtrl* list = NewList(frame, "L", false);
    list->SetColumnType(0, "INT");
    for (const char* n : {"3", "1", "4", "2"})
        list->AppendItem({n});
    list->SortList(0, 0);  // shows 1 2 3 4; stored 3 1 4 2

    // A shown position has to be translated to a stored row first. The order is 1, 3, 0, 2, so
    // position 1 means stored row 3.
    EXPECT_TRUE(list->RemoveItem(1));  // the row showing 2, stored last
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"1", "3", "4"}));
    // Now stored row 0 goes and the rows behind it move up, so the remaining order entries 1 and 2
    // must become 0 and 1.
    EXPECT_TRUE(list->RemoveItem(1));  // the row showing 3, stored first
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"1", "4"}));
    // Two rows are left, so position 2 does not exist. The call reports false and changes nothing.
    EXPECT_FALSE(list->RemoveItem(2));
    list->AppendItem({"0"});
    // -1 for column and flag repeats the last sort, here column 0 ascending, which takes the new
    // row to the front.
    list->SortList(-1, -1);
    EXPECT_EQ(Column(*list, 0), (std::vector<wxString>{"0", "1", "4"}));
    // ASSERT ends the test if a removal fails; with EXPECT the count would never reach 0 and the
    // loop would not end.
    while (list->GetItemCount() > 0)
        ASSERT_TRUE(list->RemoveItem(0));
    EXPECT_EQ(list->GetData(0), nullptr);
}

TEST_F(WidgetFrame, ListLayoutIsKeptInWidgetGuiIni)
{
    vz::test::TempDir dir;
    // The path must be set before a list is made or deleted, so that the layout file lands in the
    // temporary directory.
    Options::AddOption("ConfigPath", wxString::FromUTF8(dir.path()));
    const std::string ini = dir.file("WIDGET_GUI.INI");

    // Without the save flag the file is never touched.
    delete NewList(frame, "Quiet", false);
    EXPECT_FALSE(wxFileExists(ini));

    auto* list = new MyListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 200),
                                wxLC_REPORT, "Job", true);
    list->m_iniGroup = "JobManager";
    list->InsertColumn(0, "JOB");
    list->SetColumnWidth(0, 77);
    delete list;
    {
        // Keys are made of list name, column caption and property, under the list's group. The
        // block ends before the next list is made, so that the changed width has reached the file.
        wxFileConfig config(wxEmptyString, wxEmptyString, ini, wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE);
        config.SetPath("/JobManager");
        EXPECT_EQ(config.Read("Job.JOB.Caption", ""), "JOB");
        EXPECT_TRUE(config.ReadBool("Job.JOB.Visible", false));
        EXPECT_EQ(config.ReadLong("Job.JOB.Width", 0), 77);

        config.Write("Job.JOB.Width", 250);
    }

    // Stored widths are taken back only by a list that keeps its layout.
    for (bool save : {true, false}) {
        auto* again = new MyListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(400, 200),
                                     wxLC_REPORT, "Job", save);
        again->m_iniGroup = "JobManager";
        again->InsertColumn(0, "JOB");
        // The list starts at 40, a width different from the stored 250, so the result shows
        // whether the stored one was taken.
        again->SetColumnWidth(0, 40);
        again->ReadColumnsFromINI();
        EXPECT_EQ(again->GetColumnWidth(0), save ? 250 : 40);
        if (save)
            again->SetColumnWidth(0, 250);
        delete again;
    }
    // Options are shared by the tests, so the path must not go on naming a directory that is about
    // to be removed.
    Options::AddOption("ConfigPath", "");
}

TEST_F(WidgetFrame, ComboBoxCompletesWhileTyping)
{
    wxArrayString users;
    users.Add("SCOTT");
    users.Add("SYS");
    auto* combo = new wxAutoComboBox(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1), users);
    frame->Raise();
    // Simulated keys go to the window that has the focus. The pump gives the window system time to
    // grant it before the first key is sent.
    combo->SetFocus();
    Pump(100);

    wxUIActionSimulator sim;
    sim.Char('s');
    // The key travels through the system's event queue, so the box changes only after events have
    // been processed.
    Pump(150);
    long from = 0, to = 0;
    EXPECT_EQ(combo->GetValue(), "SCOTT");
    combo->GetSelection(&from, &to);
    // Positions 1 to 5 are the added letters "COTT". They are selected so that the next key typed
    // replaces them.
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 5);
    EXPECT_EQ(combo->GetStringSelection(), "SCOTT");

    // The y replaces the selected part, leaving two letters that match SYS. The third letter is
    // then added and selected, from 2 to 3.
    sim.Char('y');
    Pump(150);
    EXPECT_EQ(combo->GetValue(), "SYS");
    combo->GetSelection(&from, &to);
    EXPECT_EQ(from, 2);
    EXPECT_EQ(to, 3);

    // Backspace takes the completion away without completing again.
    sim.Char(WXK_BACK);
    Pump(150);
    EXPECT_EQ(combo->GetValue(), "SY");

    // A letter no item continues is left as typed.
    sim.Char('q');
    Pump(150);
    EXPECT_EQ(combo->GetValue(), "SYq");
}

TEST_F(WidgetFrame, MenuToolsAskTheirPanelToFillTheMenuOnEveryPress)
{
    auto* bar = new wxMenuToolBar(frame, wxID_ANY);
    bar->AddTool(6001, "Open", wxArtProvider::GetBitmap(wxART_FILE_OPEN, wxART_TOOLBAR));
    wxMenuButton* arrow = bar->AddMenuPulldownTool(6002, "Recent", "");
    bar->AddMenuButtonTool(6003, "Format", wxArtProvider::GetBitmap(wxART_LIST_VIEW, wxART_TOOLBAR), "");
    bar->Realize();
    frame->SetToolBar(bar);
    Pump(50);
    // AddMenuPulldownTool returns its button, but this tool is looked up by its id and cast to its
    // real class. The cast gives null if the window is of another kind.
    auto* tool = wxDynamicCast(bar->FindWindow(6003), wxMacMenuTool);
    ASSERT_NE(tool, nullptr);

    std::vector<std::pair<int, wxMenu*>> fills;
    std::vector<size_t> itemsBefore;
    // The fill event is a command event, so it climbs from the tool through the bar to the frame.
    // The menu arrives as client data and is filled here before it is shown.
    frame->Bind(wxEVT_FILL_MENU, [&](wxCommandEvent& e) {
        auto* menu = static_cast<wxMenu*>(e.GetClientData());
        fills.emplace_back(e.GetId(), menu);
        itemsBefore.push_back(menu->GetMenuItemCount());
        // The menu is filled only while it is empty. The counts taken above show that the first
        // tool keeps its menu and its item between two presses.
        if (menu->GetMenuItemCount() == 0)
            menu->Append(7000 + e.GetId() % 1000, "item");
    });

    // Each press pops the menu up; Escape, repeated until the press returns,
    // closes it again.
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
        wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    // ProcessEvent does not return while the menu is open, so the timer must be started before it.
    // Stopping the timer afterwards keeps stray Escape keys from reaching the next press.
    auto press = [&](wxWindow* w, int x) {
        closer.Start(300);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetId(w->GetId());
        down.SetEventObject(w);
        down.m_x = x;
        down.m_y = 3;
        w->GetEventHandler()->ProcessEvent(down);
        closer.Stop();
        Pump(50);
    };
    press(arrow, 3);
    press(arrow, 3);
    press(tool, 30);

    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].first, 6002);
    EXPECT_EQ(fills[1].first, 6002);
    EXPECT_EQ(fills[0].second, fills[1].second);
    EXPECT_EQ(fills[0].second, arrow->GetMenu());
    // The first tool starts empty and has its one item at the second press; the other tool has a
    // menu of its own and starts empty again.
    EXPECT_EQ(itemsBefore, (std::vector<size_t>{0, 1, 0}));
    EXPECT_EQ(fills[2].first, 6003);
    EXPECT_NE(fills[2].second, fills[0].second);

    EXPECT_EQ(MenuToolMenuPosition(30, 40), wxPoint(10, 39));
    EXPECT_EQ(PulldownMenuPosition(24, 0, 40, 5), wxPoint(-29, 38));
}

// Turns the stored icon into an image, because single pixels cannot be read from a bitmap
// directly.
wxImage IconAt(const CSystemImageList& list, int i)
{
    return list.m_imageList->GetBitmap(i).ConvertToImage();
}

// Compares size first, which also keeps the second image's coordinates in range. Two see-through
// pixels are equal whatever colour lies beneath, as that colour is never shown.
bool SamePixels(const wxImage& a, const wxImage& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.IsTransparent(x, y) != b.IsTransparent(x, y) ||
                (!a.IsTransparent(x, y) && (a.GetRed(x, y) != b.GetRed(x, y) ||
                                            a.GetGreen(x, y) != b.GetGreen(x, y) ||
                                            a.GetBlue(x, y) != b.GetBlue(x, y))))
                return false;
    return true;
}

TEST_F(WidgetFrame, ObjectIconsFollowTheTypeCodes)
{
    CSystemImageList icons(16);
    ASSERT_EQ(icons.m_imageList->GetImageCount(), 28);
    // An icon's position in the list must equal the type code, since callers pass the code as the
    // image number.
    for (int i = 0; i < 28; ++i)
        EXPECT_TRUE(SamePixels(IconAt(icons, i), ObjectTypeBitmap(i).ConvertToImage())) << i;

    // Blank, yet an image: every pixel see-through.
    const wxImage none = IconAt(icons, 0);
    EXPECT_EQ(none.GetSize(), wxSize(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_TRUE(none.IsTransparent(x, y)) << x << "," << y;

    // The three kinds of index share their picture; every other kind has its own.
    EXPECT_TRUE(SamePixels(IconAt(icons, 19), IconAt(icons, 18)));
    EXPECT_TRUE(SamePixels(IconAt(icons, 20), IconAt(icons, 18)));
    for (int i = 0; i < 28; ++i) {
        for (int j = i + 1; j < 28; ++j) {
            // Each pair is compared once, as j starts above i. The pairs 18-19, 18-20 and 19-20
            // are skipped because those icons are meant to be equal.
            if (!(i == 18 && (j == 19 || j == 20)) && !(i == 19 && j == 20)) {
                EXPECT_FALSE(SamePixels(IconAt(icons, i), IconAt(icons, j))) << i << " " << j;
            }
        }
    }
}

TEST_F(WidgetFrame, TimePickerShowsAndEditsTwelveHourTime)
{
    wxDateTime one = wxDateTime::Today();
    // Today starts at midnight, so setting the hour gives exactly 13:00:00.
    one.SetHour(13);
    auto* picker = new TimePickerCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(140, -1), 0,
                                      one, "TimePickerCtrl");
    Pump(50);
    TimePickerCtrlText* text = picker->GetTextPart();
    EXPECT_EQ(text->GetValue(), " 1:00:00 PM");
    EXPECT_TRUE(picker->IsShown());
    EXPECT_TRUE(picker->IsEnabled());
    // With false the hour comes in twelve-hour form, with true as 0 to 23; pmQ tells the two
    // halves of the day apart.
    EXPECT_EQ(picker->GetHour(false), 1);
    EXPECT_TRUE(picker->pmQ());

    int changes = 0;
    frame->Bind(wxEVT_TIMEPICKER_CHANGED, [&](TimePickerEvent&) { ++changes; });
    // Sends the character event directly to the text part, so neither focus nor a simulated
    // keyboard is needed.
    auto key = [&](int code) {
        wxKeyEvent e(wxEVT_CHAR);
        e.m_keyCode = code;
        text->GetEventHandler()->ProcessEvent(e);
    };
    // The first 1 keeps the afternoon and gives 1 PM. The second makes it 11, which is taken as 11
    // in the morning.
    key('1');
    EXPECT_EQ(picker->GetHour(true), 13);
    key('1');
    EXPECT_EQ(picker->GetHour(true), 11);
    EXPECT_EQ(text->GetValue(), "11:00:00 AM");
    // Right moves from the hour to the minute, and Up then adds one there. The selection from 3 to
    // 5 covers the minute digits.
    key(WXK_RIGHT);
    key(WXK_UP);
    EXPECT_EQ(text->GetValue(), "11:01:00 AM");
    long from = 0, to = 0;
    text->GetSelection(&from, &to);
    EXPECT_EQ(from, 3);
    EXPECT_EQ(to, 5);
    // Backspace, Tab and a letter without meaning in this field must not damage the text, as it
    // would no longer be a time.
    key(WXK_BACK);
    key(WXK_TAB);
    key('x');
    EXPECT_EQ(text->GetValue(), "11:01:00 AM");
    key(WXK_RIGHT);
    key(WXK_RIGHT);
    // Two moves lead from the minutes to AM/PM. The third finds no further field and does not wrap
    // round to the hour.
    key(WXK_RIGHT);
    EXPECT_EQ(picker->GetTimeField(), wxTIME_FIELD_AMPM);
    key('p');
    EXPECT_EQ(text->GetValue(), "11:01:00 PM");

    // A click on the seconds' digits selects them.
    int w = 0, h = 0;
    // The width of the first seven characters, "11:01:0", puts the click between the two second
    // digits, whatever font is in use.
    text->GetTextExtent(text->GetValue().Left(7), &w, &h);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(text);
    click.m_x = w;
    click.m_y = 3;
    text->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(picker->GetTimeField(), wxTIME_FIELD_SECOND);
    text->GetSelection(&from, &to);
    EXPECT_EQ(from, 6);
    EXPECT_EQ(to, 8);

    Pump(50);
    // Four edits changed the time: two hour digits, the minute arrow and the p. The pump before
    // this lets events that were only queued arrive.
    EXPECT_GE(changes, 4);

    // Made from text alone, it shows the text and holds the parsed time.
    auto* fromText = new TimePickerCtrl(frame, wxID_ANY, "7:30:00", wxPoint(10, 60),
                                        wxSize(140, -1), 0, wxDefaultDateTime, "TimePickerCtrl");
    EXPECT_EQ(fromText->GetTextPart()->GetValue(), "7:30:00");
    EXPECT_EQ(fromText->GetHour(true), 7);
    EXPECT_EQ(fromText->GetMinute(), 30);
    // With neither text nor a time given, the picker starts at noon.
    auto* noon = new TimePickerCtrl(frame, wxID_ANY, "", wxPoint(10, 100), wxSize(140, -1), 0,
                                    wxDefaultDateTime, "TimePickerCtrl");
    EXPECT_EQ(noon->GetTextPart()->GetValue(), "12:00:00 PM");
}

TEST_F(WidgetFrame, LinkOpensWebAndMailAddressesOnly)
{
    std::vector<std::vector<wxString>> launched;
    // The launcher is shared by all links. Replacing it records the commands, so no browser or
    // mail program starts; it is reset below once the presses are done.
    wxHyperLink::SetLauncher([&](const std::vector<wxString>& args) { launched.push_back(args); });
    auto* link = new wxHyperLink(frame, wxID_ANY, "http://label.example.org");
    EXPECT_EQ(link->GetForegroundColour(), wxHyperLink::LinkColour());
    EXPECT_TRUE(link->GetFont().GetUnderlined());
    auto press = [&] {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetEventObject(link);
        link->GetEventHandler()->ProcessEvent(down);
    };
    press();  // no address: the label is opened
    link->SetURL("https://secure.example.org");
    // This press launches nothing, since https is not among the accepted prefixes. That is why
    // three presses give two commands.
    press();
    link->SetURL("mailto:dba@example.org");
    press();
    wxHyperLink::SetLauncher(nullptr);

    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], (std::vector<wxString>{"xdg-open", "http://label.example.org"}));
    EXPECT_EQ(launched[1], (std::vector<wxString>{"xdg-open", "mailto:dba@example.org"}));
    EXPECT_TRUE(link->IsVisited());
    // The link takes on its resting colour when the mouse leaves, and after a launch that is the
    // visited one.
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    link->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(link->GetForegroundColour(), wxHyperLink::VisitedColour());
}

TEST_F(WidgetFrame, ToggleButtonFlipsOnceAndSendsNoClick)
{
    wxBitmap pic = wxArtProvider::GetBitmap(wxART_WARNING, wxART_BUTTON, wxSize(16, 16));
    auto* button = new mmMultiButton(frame, 6030, "", pic, wxDefaultPosition, wxDefaultSize,
                                     0x4001400);
    wxBitmap locked = wxArtProvider::GetBitmap(wxART_ERROR, wxART_BUTTON, wxSize(16, 16));
    // The toggle picture differs from the normal one, so comparing the shown bitmap below proves
    // that the button changed its look too.
    button->SetToggleBitmap(locked);
    Pump(30);
    int toggles = 0, clicks = 0;
    frame->Bind(mmEVT_TOGGLE, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetId(), 6030);
        ++toggles;
    });
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    // A full press and release inside the button must flip it once. Flipping on both events would
    // leave it up again.
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent e(type);
        e.m_x = 4;
        e.m_y = 4;
        e.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(e);
    }
    EXPECT_TRUE(button->IsToggleDown());
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(SamePixels(button->CurrentBitmap().ConvertToImage(), locked.ConvertToImage()));

    // The mouse over a disabled button clears its toggle state.
    button->Enable(false);
    wxMouseEvent move(wxEVT_MOTION);
    // No button event is needed for this: one mouse movement over the disabled button is enough.
    button->GetEventHandler()->ProcessEvent(move);
    EXPECT_FALSE(button->IsToggleDown());

    // A plain button clicks on a release over itself only.
    auto* plain = new mmMultiButton(frame, 6031, "Plain", pic, wxPoint(100, 0), wxDefaultSize,
                                    wxRAISED_BORDER);
    int leftClicks = 0;
    frame->Bind(wxEVT_COMMAND_LEFT_CLICK, [&](wxCommandEvent&) { ++leftClicks; });
    auto mouse = [&](wxEventType type, int x) {
        wxMouseEvent e(type);
        e.m_x = x;
        e.m_y = 4;
        plain->GetEventHandler()->ProcessEvent(e);
    };
    mouse(wxEVT_LEFT_DOWN, 4);
    mouse(wxEVT_LEFT_UP, 4);
    // The second press is released at x = 900, outside the button, and gives no button event. The
    // left-click event was counted 4 times, matching two presses and two releases, wherever they
    // happened.
    mouse(wxEVT_LEFT_DOWN, 4);
    mouse(wxEVT_LEFT_UP, 900);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(leftClicks, 4);

    auto* fixed = new mmMultiButton(frame, wxID_ANY, "A long label here", pic, wxPoint(0, 100),
                                    wxSize(30, 30), 0x0020);
    // A size passed by the caller is kept, even where the label needs more room.
    EXPECT_EQ(fixed->GetSize(), wxSize(30, 30));
}

// The inner rectangle makes scaling and position visible in the screenshot. The PNG handler must
// already be registered by the caller. AppendData copies the bytes, so the buffer outlives the
// stream.
wxMemoryBuffer PngBytes(int w, int h)
{
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), 30, 120, 200);
    image.SetRGB(wxRect(w / 4, h / 4, w / 2, h / 2), 250, 200, 40);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    wxMemoryBuffer buffer;
    buffer.AppendData(out.GetOutputStreamBuffer()->GetBufferStart(), out.GetSize());
    return buffer;
}

TEST_F(WidgetFrame, ImageViewFitsLoadsAndClears)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    auto* view = new wxImageBox(frame, wxID_ANY);
    view->SetSize(400, 400);
    int changed = 0;
    frame->Bind(EVT_COMMAND_IMAGEBOX_IMAGE_CHANGED, [&](wxCommandEvent&) { ++changed; });
    // This is a mode, not a factor: GetScale later returns the factor worked out from the image
    // and the view.
    view->SetScale(kImageBoxFitShrink);
    wxMemoryBuffer png = PngBytes(200, 100);
    ASSERT_TRUE(view->LoadMemoryBuffer(png));
    Pump(50);
    EXPECT_EQ(changed, 1);
    EXPECT_DOUBLE_EQ(view->GetScale(), 1.0);

    // A width of 100 for 200 image pixels gives 0.5, while the height would allow 1. The smaller
    // factor wins, and the image becomes 100 x 50.
    view->SetClientSize(100, 100);
    Pump(50);
    EXPECT_DOUBLE_EQ(view->GetScale(), 0.5);
    view->Refresh();
    // Update paints at once instead of waiting for the event loop, so the scaled size is read
    // after a paint.
    view->Update();
    EXPECT_EQ(view->GetScaledSize(), wxSize(100, 50));

    wxMemoryBuffer junk;
    junk.AppendData("no picture here", 15);
    EXPECT_FALSE(view->LoadMemoryBuffer(junk));
    // A failed load keeps the picture already shown.
    EXPECT_EQ(view->GetImage().GetWidth(), 200);

    view->Clear();
    EXPECT_TRUE(view->IsEmpty());
    EXPECT_EQ(view->GetCaption(), "No Image");
    // The caption "No Image" must go again once there is a picture.
    ASSERT_TRUE(view->LoadMemoryBuffer(png));
    EXPECT_EQ(view->GetCaption(), "");
}

// A list that shows an object icon per row, as the object lists do.
class IconList : public MyListCtrl {
public:
    explicit IconList(wxWindow* parent)
        : MyListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(420, 190), wxLC_REPORT,
                     "Objects", false)
    {
    }
    // The type code is in the fourth cell, for which no column exists, so it is never shown as
    // text. GetData takes the shown position, so the icon stays with its row after sorting. A
    // missing row or cell gives 0, the blank icon.
    int OnGetItemImage(long item) const override
    {
        const std::vector<wxString>* row = GetData(unsigned(item));
        long type = 0;
        if (row && row->size() > 3)
            (*row)[3].ToLong(&type);
        return int(type);
    }
};

// One frame with each widget, saved as a picture for a person to look at.
TEST_F(WidgetFrame, ScreenshotOfEveryWidget)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    frame->SetSize(960, 720);
    auto* panel = new wxPanel(frame);
    // The bar inside the panel, so the picture of the client area shows it.
    auto* bar = new wxMenuToolBar(panel, wxID_ANY);
    bar->AddTool(6001, "Open", ObjectTypeBitmap(COMMOM::OT_PACKAGE));
    bar->AddMenuPulldownTool(6002, "Recent", "");
    bar->AddTool(6004, "Save", ObjectTypeBitmap(COMMOM::OT_DATABASE));
    bar->AddMenuButtonTool(6003, "Format", ObjectTypeBitmap(COMMOM::OT_TABLE), "");
    bar->Realize();
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(bar, 0, wxEXPAND | wxBOTTOM, 4);
    auto* grid = new wxFlexGridSizer(2, 8, 8);

    auto* list = new IconList(panel);
    CSystemImageList icons(16);
    // SetImageList does not hand over ownership. The images belong to the local object, so the
    // list has to let go of them at the end of the test.
    list->SetImageList(icons.m_imageList, wxIMAGE_LIST_SMALL);
    list->InsertColumn(0, "N", wxLIST_FORMAT_RIGHT, 50);
    list->InsertColumn(1, "NAME", wxLIST_FORMAT_LEFT, 150);
    list->InsertColumn(2, "CREATED", wxLIST_FORMAT_LEFT, 180);
    list->SetColumnType(0, "INT");
    list->AppendItem({"9", "EMP", "01-02-2020", "1"});
    list->AppendItem({"10", "EMP_DEPT_V", "15-06-2023", "3"});
    list->AppendItem({"-2", "EMP_SEQ", "31-12-1999", "5"});
    list->AppendItem({"7", "EMPLOYEES", "03-03-2021", "21"});
    list->AppendItem({"12", "EMP_DEPTNO_IX", "04-04-2022", "18"});
    // Sorted by number the rows run -2, 7, 9, 10, 12, so the picture shows whether the icons moved
    // along.
    list->SortList(0, 0);
    grid->Add(list);

    // All the object icons in a row of their own.
    wxBitmap strip(28 * 18, 20);
    {
        // The bitmap must not stay selected in a drawing context when the static bitmap takes it
        // over; the block ends the context in time.
        wxMemoryDC dc(strip);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Each 16-pixel icon has a cell of 18: number 27 starts at 27 * 18 + 1 = 487 and ends
        // inside the strip's 504 pixels.
        for (int i = 0; i < 28; ++i)
            icons.m_imageList->Draw(i, dc, i * 18 + 1, 2, wxIMAGELIST_DRAW_TRANSPARENT);
    }
    auto* right = new wxBoxSizer(wxVERTICAL);
    wxArrayString users;
    users.Add("SCOTT");
    users.Add("SYS");
    right->Add(new wxAutoComboBox(panel, wxID_ANY, "SCOTT", wxDefaultPosition, wxSize(200, -1), users));
    wxDateTime one = wxDateTime::Today();
    one.SetHour(13);
    right->Add(new TimePickerCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(220, -1), 0, one,
                                  "TimePickerCtrl"),
               0, wxTOP, 8);
    auto* link = new wxHyperLink(panel, wxID_ANY, "http://www.example.org");
    right->Add(link, 0, wxTOP, 8);
    auto* gauge = new OwnGauge(panel, wxID_ANY, wxDefaultPosition, wxSize(250, 24), wxSTATIC_BORDER);
    gauge->m_fraction = 0.456f;
    right->Add(gauge, 0, wxTOP, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    wxBitmap pic = ObjectTypeBitmap(COMMOM::OT_USER);
    auto* lock = new mmMultiButton(panel, 6030, "", pic, wxDefaultPosition, wxDefaultSize, 0x4001400);
    auto* pressed = new mmMultiButton(panel, 6031, "", pic, wxDefaultPosition, wxDefaultSize, 0x4001400);
    // Set directly, without a mouse event, so that both states stand side by side in the picture.
    pressed->SetToggleDown(true);
    buttons->Add(lock);
    buttons->Add(pressed, 0, wxLEFT, 6);
    buttons->Add(new mmMultiButton(panel, wxID_ANY, "Drop", pic, wxDefaultPosition, wxDefaultSize,
                                   mmMB_DROPDOWN | wxSIMPLE_BORDER),
                 0, wxLEFT, 6);
    auto* disabled = new mmMultiButton(panel, wxID_ANY, "Off", pic, wxDefaultPosition,
                                       wxDefaultSize, wxRAISED_BORDER);
    disabled->Enable(false);
    buttons->Add(disabled, 0, wxLEFT, 6);
    right->Add(buttons, 0, wxTOP, 8);
    grid->Add(right);

    auto* chart = new HzBar(panel, wxID_ANY);
    chart->SetMinSize(wxSize(420, 300));
    chart->m_title = "Coverage per run";
    chart->m_labelAxisTitle = "Run";
    chart->m_unitName = "Percent";
    chart->m_fixedMaximum = 100;
    // With the maximum fixed at 100, the bars compare against the full scale; the last one shows
    // how a zero looks.
    chart->SetData({{50, "Run 1"}, {100, "Run 2"}, {72.5, "Run 3"}, {0, "Run 4"}});
    grid->Add(chart);

    auto* view = new wxImageBox(panel, wxID_ANY);
    view->SetMinSize(wxSize(300, 200));
    view->SetScale(kImageBoxFitShrink);
    wxMemoryBuffer png = PngBytes(400, 200);
    view->LoadMemoryBuffer(png);
    auto* lower = new wxBoxSizer(wxVERTICAL);
    lower->Add(view);
    lower->Add(new wxStaticBitmap(panel, wxID_ANY, strip), 0, wxTOP, 8);
    grid->Add(lower);

    outer->Add(grid, 1, wxEXPAND);
    panel->SetSizer(outer);
    frame->Layout();
    // The widgets need processed events to be laid out and painted before the picture is taken.
    Pump(300);

    // The picture goes to the directory named in the environment, or to the current one when that
    // is not set.
    const wxString dir = wxGetenv("VZ_BINARY_DIR") ? wxString(wxGetenv("VZ_BINARY_DIR")) : ".";
    const wxString path = dir + "/widgets_screenshot.png";
    ASSERT_TRUE(vz::test::SaveScreenshot(frame, path));

    // The gauge's gradient ends at 45.6 % of its width: blue just before,
    // white just after (on its top row, away from the text).
    wxImage shot(path);
    ASSERT_TRUE(shot.IsOk());
    // The picture begins at the frame's client area, so the gauge's corner is converted to screen
    // coordinates and from there to the frame's.
    const wxPoint origin = frame->ScreenToClient(gauge->ClientToScreen(wxPoint(0, 0)));
    const int width = gauge->GetClientSize().GetWidth();
    // A few pixels of distance allow for rounding at the edge. For a client width of 248 the edge
    // is at 113, and the samples lie at 111 and 116.
    const int before = origin.x + int(width * 0.456) - 2, after = origin.x + int(width * 0.456) + 3;
    const int y = origin.y + 1;
    EXPECT_GT(shot.GetBlue(before, y), 200);
    EXPECT_LT(shot.GetRed(before, y), 60);
    EXPECT_EQ(shot.GetRed(after, y), 255);
    EXPECT_EQ(shot.GetGreen(after, y), 255);
    // Detaches the images before the local icon list goes out of scope. The list control lives
    // until the frame is destroyed, which is later.
    list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

// A dialog is centred on its frame, and on the screen's work area while the
// frame is still smaller than the dialog (a first start, before the window
// manager has maximised it), never pushed into the corner.
TEST_F(WidgetFrame, DialogsAreCentredOnTheirFrameOrOnTheScreen)
{
    const wxRect area = wxDisplay(0u).GetClientArea();
    // The first frame is wider than the 420-pixel dialog and must be its centre. The second, 200
    // wide, is too small, so the work area takes its place.
    for (const wxSize frameSize : {wxSize(640, 480), wxSize(200, 120)}) {
        frame->SetSize(wxRect(area.GetPosition(), frameSize));
        Pump(30);
        wxDialog dialog(frame, wxID_ANY, "placed", wxDefaultPosition, wxSize(420, 300));
        CentreOnParentWithin(&dialog);
        const wxRect around = frameSize.x < 420 ? area : frame->GetScreenRect();
        const wxRect placed = dialog.GetScreenRect();
        SCOPED_TRACE(frameSize.x);
        // Centres are compared, not corners: around a frame 640 wide starting at 0, the dialog
        // starts at 110, and 110 + 210 = 320. The tolerance of 2 covers halves lost in
        // whole-number division.
        EXPECT_NEAR(placed.x + placed.width / 2, around.x + around.width / 2, 2);
        EXPECT_NEAR(placed.y + placed.height / 2, around.y + around.height / 2, 2);
    }
}

TEST_F(WidgetFrame, SplitPaneGrowsToItsTreesTextOnly)
{
    auto* splitter = new wxSplitterWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(600, 300));
    splitter->SetMinimumPaneSize(100);
    auto* tree = new wxTreeCtrl(splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HIDE_ROOT | wxTR_NO_LINES | wxTR_NO_BUTTONS);
    auto* right = new wxPanel(splitter);
    splitter->SplitVertically(tree, right, 150);
    frame->Layout();
    Pump(30);
    const wxTreeItemId root = tree->AddRoot("");
    tree->AppendItem(root, "short");
    // The short text already fits into 150 pixels, so the sash must not move, not even towards the
    // text's smaller width.
    FitSplitToTree(splitter, tree);
    EXPECT_EQ(splitter->GetSashPosition(), 150);

    const wxString line = "--> SCOTT.PACKAGE_WITH_LONG_NAME.PROCEDURE_ONE line 12";
    tree->PrependItem(root, line);
    FitSplitToTree(splitter, tree);
    const int fitted = splitter->GetSashPosition();
    // Strictly greater, because the row also needs room beside its text.
    EXPECT_GT(fitted, tree->GetTextExtent(line).x);
    // Never beyond the right pane's minimum, never back when the text goes.
    tree->AppendItem(root, wxString('W', 200));
    FitSplitToTree(splitter, tree);
    // The left pane may grow until the right one has its minimum of 100. The sash takes space as
    // well, so its size is subtracted too.
    EXPECT_LE(splitter->GetSashPosition(), splitter->GetClientSize().x - splitter->GetSashSize() - 100);
    tree->DeleteChildren(root);
    // The tree is now empty. The fit can widen the pane but does not shrink it, so the width
    // reached earlier remains.
    FitSplitToTree(splitter, tree);
    EXPECT_GE(splitter->GetSashPosition(), fitted);
}

}  // namespace
