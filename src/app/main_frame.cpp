/*
 * Builds the program's main window and keeps its commands in step with what the user is doing. The
 * constructor sets up the help viewer, menus, tool bars, session notebook and Output pane,
 * restores the saved pane layout, and posts the first login once the frame is shown. The sessions
 * live as client data in the tool bar's combo box, whose entries run in the same order as the
 * notebook pages, so one index finds both. Each update event takes a fresh snapshot of focus,
 * editor and session, passes it through the command rules and writes the answer to menu and tool
 * alike. Layout changes go through the pane manager and take effect at its Update call. The
 * destructor depends on order: tabs, then sessions, then the pane manager.
 */
#include "app/main_frame.h"

#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/fdrepdlg.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>
#include <wx/wupdlock.h>

#include "app/about_box.h"
#include "app/db_host_install.h"
#include "app/dba_host_install.h"
#include "app/dialog_placement.h"
#include "app/help_pages.h"
#include "app/loader_host_install.h"
#include "app/output_pane_layout.h"
#include "app/tab_ctrl.h"
#include "app/tree_host_app.h"
#include "app/unsaved_page.h"
#include "browser/db_tree.h"
#include "core/app_config.h"
#include "core/art.h"
#include "core/command_table.h"
#include "core/message_manager.h"
#include "core/panel_base.h"
#include "core/preferences.h"
#include "core/recent_files.h"
#include "core/settings_access.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "db/statement_event.h"
#include "editor/text_ctrl.h"
#include "keybinder/key_profile.h"
#include "objects/object_panel.h"
#include "widgets/frame_extents.h"
#include "widgets/lazy_status_bar.h"
#include "widgets/window_fit.h"

namespace {

// The help viewer opens centred on the program's window, its pages laid out
// before it first shows (see LayOutPages).
class HelpViewerFrame : public wxHtmlHelpFrame {
public:
    using wxHtmlHelpFrame::wxHtmlHelpFrame;

    // The preparation has to come before the base call, while the window is still hidden, so the
    // user does not see the pages being laid out or the window jumping to the centre.
    bool Show(bool show = true) override
    {
        if (show)
            FollowFrameExtentsAgain(this);
        // A viewer already on the screen is left where the user put it when another topic is
        // shown.
        if (show && !IsShown()) {
            Layout();
            LayOutPages(this);
            CentreOnParentWithin(this);
        }
        // The base class's answer, whether visibility really changed, is kept here because the
        // hiding step below still has to run before it is returned.
        const bool changed = wxHtmlHelpFrame::Show(show);
        // Closed, the viewer is kept for the next topic.
        if (!show)
            IgnoreFrameExtentsWhileHidden(this);
        return changed;
    }
};

// The toolkit's help controller calls CreateHelpFrame when it needs a window, so overriding that
// one hook is enough to swap the frame class. Books, searching and topic lookup stay with the base
// class.
class HelpController : public wxHtmlHelpController {
protected:
    // As the toolkit's own, with the viewer above in place of its frame.
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        // Two-step creation: this constructor takes only the help data, and the window itself
        // comes into being in Create. The controller and the title format are handed over in
        // between, so they are in place when the window is built.
        auto* frame = new HelpViewerFrame(data);
        frame->SetController(this);
        frame->SetTitleFormat(m_titleFormat);
        frame->Create(m_parentWindow, wxID_ANY, wxEmptyString, m_FrameStyle, m_Config, m_ConfigRoot);
        frame->SetShouldPreventAppExit(m_shouldPreventAppExit);
        // The base class reaches its viewer through this member, so it has to be set as well as
        // the frame returned.
        m_helpFrame = frame;
        return frame;
    }
};

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(mainFrame, wxFrame)
    EVT_MENU(ID_OUTPUT_WINDOW, mainFrame::ShowOutput)
    EVT_MENU(ID_STD_PREFERENCES, mainFrame::ShowOptions)
    EVT_MENU(ID_STD_ABOUT, mainFrame::ShowAbout)
    EVT_MENU(ID_STD_HELP, mainFrame::HelpTopic)
    EVT_MENU(ID_STD_EXIT, mainFrame::Exit)
    EVT_MENU(ID_EXIT_COMMAND, mainFrame::Exit)
    EVT_MENU(ID_FORMAT_CODE, mainFrame::FormatCode)
    EVT_MENU(ID_FORMAT_CODE_OPTS, mainFrame::FormatCodeOpts)
    EVT_MENU_RANGE(ID_TB_SESSION, ID_TB_TOOL, mainFrame::OnToolbarMenu)
    EVT_AUI_PANE_CLOSE(mainFrame::OnPaneClose)
    EVT_UPDATE_UI_RANGE(6001, 6006, mainFrame::OnFileMenuUpdateUI)
    EVT_UPDATE_UI_RANGE(6010, 6021, mainFrame::OnEditMenuUpdateUI)
    EVT_UPDATE_UI_RANGE(6023, 6034, mainFrame::OnSearchMenuUpdateUI)
    EVT_UPDATE_UI_RANGE(6043, 6051, mainFrame::OnSessionMenuUpdateUI)
    EVT_UPDATE_UI_RANGE(6076, 6088, mainFrame::OnDebugMenuUpdateUI)
    EVT_UPDATE_UI_RANGE(6089, 6092, mainFrame::OnDbaMenuUpdateUI)
    EVT_UPDATE_UI_RANGE(6094, 6101, mainFrame::OnToolMenuUpdateUI)
    EVT_KX_STATEMENT(mainFrame::OnStatementEvent)
    EVT_MENU(ID_NEW_SESSION, mainFrame::OnNewSessionClick)
    EVT_COMBOBOX(ID_CONNECTION_COMBO, mainFrame::OnDbComboBox)
    EVT_AUINOTEBOOK_PAGE_CHANGED(ID_MAIN_NOTEBOOK, mainFrame::OnDbChanged)
    EVT_MENU(ID_DB_EXPLORER, mainFrame::OnHome)
    EVT_MENU(ID_RECONNECT, mainFrame::ReConnect)
    EVT_MENU(ID_DISCONNECT, mainFrame::DisConnect)
    EVT_MENU(ID_COMMIT, mainFrame::OnSessionCommitClick)
    EVT_MENU(ID_ROLLBACK, mainFrame::OnSessionRollbackClick)
    EVT_MENU(ID_CHANGE_PASSWORD, mainFrame::ChangePassword)
    EVT_MENU(ID_SERVER_OUTPUT, mainFrame::EnableServerOutput)
    EVT_MENU(ID_APPLY_CHANGES, mainFrame::OnSessionRunSave)
    EVT_MENU(ID_RUN, mainFrame::OnSessionRunSave)
    EVT_CLOSE(mainFrame::OnWindowClose)
    EVT_CHILD_FOCUS(mainFrame::OnChildFocus)
    EVT_RIGHT_DOWN(mainFrame::OnMouseRightDown)
    EVT_IDLE(mainFrame::OnIdle)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Pane names are the keys by which the pane manager finds a pane again. The centre pane's name is
// also the configuration key SaveSettings writes it under, so renaming it would lose touch with
// settings already saved.
const char* const kOutputPane = "Output";
const char* const kCentrePane = "notebook_content";
// The desktop's size of tool bar icons.
const wxSize kToolIconSize(24, 24);

// The panel classes the command rules know, most specific first: a stored
// code editor is also an object panel, and the walk up from the focus stops
// at the first of these it meets.
const struct {
    const char* cls;
    FocusKind kind;
} kFocusClasses[] = {
    {"kxDbTree", FocusKind::DbTree},
    {"kxSqlWindow", FocusKind::SqlWindow},
    {"kxDebugPanel", FocusKind::DebugPanel},
    {"kxExplainPanel", FocusKind::ExplainPanel},
    {"kxPLSQLrun", FocusKind::PLSQLrun},
    {"kxInvalidObjects", FocusKind::InvalidObjects},
    {"kxDbaSession", FocusKind::DbaSession},
    {"kxDbaStorage", FocusKind::DbaStorage},
    {"kxPLSQLeditor", FocusKind::PLSQLeditor},
    {"kxViewPanel", FocusKind::ViewPanel},
    {"kxMatViewPanel", FocusKind::MatViewPanel},
    {"kxTriggerPanel", FocusKind::TriggerPanel},
    {"kxObjectPanel", FocusKind::ObjectPanel},
};

// The classes at which the walk from the focused window stops.
const char* const kStopClasses[] = {"kxDbTree",     "kxSqlWindow", "kxObjectPanel",
                                    "kxDebugPanel", "kxExplainPanel", "kxPLSQLrun",
                                    "kxInvalidObjects"};

// Gives None for no window and Other for a window that matches no row, so the rules can tell
// "nothing has the focus" from "something else has it". The first matching row wins, which is why
// the order of the table matters.
FocusKind KindOf(const wxWindow* window)
{
    if (!window)
        return FocusKind::None;
    const ClassTest isA = ClassTestOf(window);
    for (const auto& row : kFocusClasses)
        if (isA(row.cls))
            return row.kind;
    return FocusKind::Other;
}

// The toolkit takes the text after a tab as the shortcut, so "Open" with "Ctrl+O" becomes "Open",
// a tab, "Ctrl+O". The shortcut is added after translation and stays as written in the table. An
// item without one needs an empty string, not a null pointer, because its first character is read.
wxString MenuLabel(const MenuItemDef& item)
{
    wxString label = wxGetTranslation(item.label);
    if (*item.accel)
        label << "\t" << item.accel;
    return label;
}

// Turns the flat item list into a menu with one level of submenus. The begin and end entries act
// as brackets: between them items go to the submenu, outside them to the menu itself. There is no
// stack of parents, so a submenu inside a submenu cannot be expressed, and each begin needs its
// end, since the submenu is attached only there.
void FillMenu(wxMenu* menu, const std::vector<MenuItemDef>& items)
{
    wxMenu* target = menu;
    wxMenu* sub = nullptr;
    const MenuItemDef* subDef = nullptr;
    for (const MenuItemDef& item : items) {
        switch (item.kind) {
        case ItemKind::Separator:
            target->AppendSeparator();
            break;
        case ItemKind::SubmenuBegin:
            sub = new wxMenu;
            // The opening entry carries the id and label, which are needed only at the closing
            // one. The pointer stays good because the list is not changed during the loop.
            subDef = &item;
            target = sub;
            break;
        case ItemKind::SubmenuEnd:
            menu->Append(subDef->id, MenuLabel(*subDef), sub);
            target = menu;
            sub = nullptr;
            break;
        case ItemKind::Normal:
        case ItemKind::Check: {
            auto* entry = new wxMenuItem(target, item.id, MenuLabel(item),
                                         wxGetTranslation(item.help),
                                         item.kind == ItemKind::Check ? wxITEM_CHECK
                                                                      : wxITEM_NORMAL);
            // Check items get no picture, since the tick takes its place. The picture is set
            // before the item is appended, as the toolkit requires on some platforms.
            if (*item.image && item.kind != ItemKind::Check) {
                const wxBitmapBundle image =
                    FrameBitmapBundle(item.image, wxART_MENU, wxSize(16, 16));
                if (image.IsOk())
                    entry->SetBitmap(image);
            }
            target->Append(entry);
            break;
        }
        }
    }
}

}  // namespace

// Gives null both when no host frame is set and when the host is some other kind of frame, so
// callers have to test the result.
mainFrame* HostMainFrame()
{
    return dynamic_cast<mainFrame*>(FrameHost());
}

// The order of the steps matters. The configuration and the pane manager must be ready before
// InitToolBar, which adds panes and reads their saved places, and the menus, tool bars and Output
// pane must exist before the saved Output state is applied to them.
mainFrame::mainFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style), m_dialogPlacement(std::make_unique<DialogPlacement>())
{
    InstallDbHost();
    InstallLoaderHost();
    InstallDbaHost();
    // Start-up maximises the frame; without a window manager (a bare X
    // server) that request is ignored, so a frame given no size starts by
    // covering the usable display area.
    if (size == wxDefaultSize)
        SetSize(wxGetClientDisplayRect());
    // Repainting any window inside makes the toolkit paint the frame under
    // it as well, and each paint context asks the frame for its font and
    // colours; a frame without its own asks the theme every time, which
    // costs more than painting a grid's labels. Children do not inherit
    // these, so nothing else changes.
    SetOwnFont(GetFont());
    SetOwnBackgroundColour(GetBackgroundColour());
    SetOwnForegroundColour(GetForegroundColour());
    // Skipping the event lets the toolkit's own activation handling run as well.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (!event.GetActive())
            m_dialogPlacement->ToolTips().Deactivated();
        event.Skip();
    });
    RenderHelpPagesAsHtml();
    m_help = std::make_unique<HelpController>();
    m_help->SetParentWindow(this);
    const wxString archive = BinPath() + "/" + "VantrelHelp.zip";
    if (wxFileName::FileExists(archive)) {
        // The archive is read through the zip file system; start-up normally
        // registers it, but a frame made without start-up (tests) needs it too.
        if (!wxFileSystem::HasHandlerForPath(archive + "#zip:"))
            wxFileSystem::AddHandler(new wxZipFSHandler);
        // Silences log messages until the end of this block, so a help archive that cannot be read
        // does not raise an error box at start-up.
        wxLogNull quiet;
        m_help->AddBook(wxFileName(archive));
    }

    // The frame takes over the configuration object. The reads below and in LoadPane use bare key
    // names, which are looked up under the path set on the next line.
    m_config.reset(GetAppConfig());
    m_config->SetPath("/General");

    m_mgr.SetManagedWindow(this);
    m_mgr.SetFlags(wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_ALLOW_ACTIVE_PANE |
                   wxAUI_MGR_TRANSPARENT_DRAG | wxAUI_MGR_TRANSPARENT_HINT |
                   wxAUI_MGR_HINT_FADE | wxAUI_MGR_VENETIAN_BLINDS_HINT |
                   wxAUI_MGR_RECTANGLE_HINT | wxAUI_MGR_NO_VENETIAN_BLINDS_FADE);
    // A pane at the top or bottom may come back up to 60% of the window high,
    // so the Output pane returns at the height the user dragged it to.
    m_mgr.SetDockSizeConstraint(0.3, 0.6);

    m_notebookStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                      wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON |
                      wxAUI_NB_CLOSE_ON_ACTIVE_TAB;
    m_findData = std::make_unique<wxFindReplaceData>(wxFR_DOWN);
    m_replaceData = std::make_unique<wxFindReplaceData>(wxFR_DOWN);

    InitMenu();
    InitToolBar();

    m_fileHistory = std::make_unique<FileHistory>(9, new wxMenu);
    m_fileHistory->Load();

    CreateStatusBar(1);
    SetStatusText(wxGetTranslation("Ready"));

    CreateNotebook();

    msgManager = new MessageManager(this);
    m_mgr.AddPane(msgManager, output_pane::PaneInfo(msgManager)
                                  .Name(kOutputPane)
                                  .Caption(wxGetTranslation("Output")));

    // A first run has neither key: the Output pane then starts hidden and the layout text is
    // empty.
    bool showOutput = false;
    m_config->Read("ShowOutput", &showOutput, false);
    wxString layout;
    m_config->Read("AuiLayout", &layout, wxString());
    output_pane::Restore(m_mgr, m_mgr.GetPane(kOutputPane), layout);
    SetOutputChecks(showOutput);
    // Comes after Restore so that the ShowOutput setting, not the restored layout, decides whether
    // the pane is visible. The Update that follows applies this together with the tool bar and
    // notebook panes added earlier.
    m_mgr.GetPane(kOutputPane).Show(showOutput);
    m_mgr.Update();

    // The first login dialog opens once the frame is on the screen: a
    // window manager that maps the (maximised) frame after the dialog would
    // stack the frame over it and give it the focus.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        // The handler may run many times, as the frame can be hidden and shown again; the two
        // tests below make the menu bar and login steps happen once.
        event.Skip();
        if (!event.IsShown())
            return;
        if (wxMenuBar* bar = GetMenuBar(); bar && !bar->IsShown()) {
            bar->Show();
            // Showing the menu bar takes height from the client area, so a size event is sent to
            // have the contents laid out again.
            SendSizeEvent();
        }
        if (m_startLoginPosted)
            return;
        // Set before posting, so a later show event cannot queue a second login.
        m_startLoginPosted = true;
        wxCommandEvent login(wxEVT_MENU, ID_NEW_SESSION);
        login.SetEventObject(this);
        // Posted rather than handled at once: the login then runs from the event loop, after the
        // show event has been dealt with.
        wxPostEvent(this, login);
    });

    // The object menu's ids, 6053 to 6074 with both ends included, are bound here and not in the
    // event table. The command binding below must cover the same range, or an item could be
    // enabled without doing anything.
    Bind(wxEVT_UPDATE_UI, &mainFrame::OnObjectMenuUpdateUI, this, 6053, 6074);
    InstallTreeHost();
    Bind(wxEVT_MENU, &mainFrame::OnObjectCommand, this, 6053, 6074);
    Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &mainFrame::OnNotebookPageClose, this);
    BindEditorCommands();
    LoadKeyBinder();
    Bind(wxEVT_MENU, &mainFrame::OnKeybindings, this, 6039);
}

// The toolkit calls this from CreateStatusBar, which makes it the place to supply another status
// bar class. The number of fields is not a constructor argument, so it is set separately.
wxStatusBar* mainFrame::OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name)
{
    auto* bar = new LazyStatusBar(this, id, style, name);
    bar->SetFieldsCount(number);
    return bar;
}

// The toolkit puts off deleting a top-level window until idle time; hiding first takes the frame
// off the screen straight away.
bool mainFrame::Destroy()
{
    Hide();
    return wxFrame::Destroy();
}

// Takes things down in the reverse of their dependence. The host pointer is cleared only if it
// still names this frame, so another frame that has since become host keeps its place.
mainFrame::~mainFrame()
{
    if (FrameHost() == this)
        SetFrameHost(nullptr);
    delete OptManager;
    // The pointer outlives the frame's use of it, and ShowOptions decides by testing it, so it
    // must not go on naming a deleted object.
    OptManager = nullptr;
    // A tab may still have work running on its session (a search, a
    // worksheet run), which it ends in its destructor: the tabs go before
    // the sessions do.
    if (m_notebook)
        m_notebook->DeleteAllPages();
    // The frame owns the sessions of its combo entries.
    if (m_combo) {
        // Client data is untyped, so the cast must match what was stored: each entry has to hold a
        // kxConnection or null. Deleting null is harmless.
        for (unsigned int i = 0; i < m_combo->GetCount(); ++i)
            delete static_cast<kxConnection*>(m_combo->GetClientData(i));
        // Drops the entries at once, since their client data now points to deleted sessions that
        // CurrentConnection would otherwise hand out.
        m_combo->Clear();
    }
    m_fileHistory.reset();
    // Only the pointer is cleared; the window itself is a child of the frame and is deleted by the
    // toolkit along with the other children.
    if (msgManager && msgManager->GetParent() == this)
        msgManager = nullptr;
    // The pane manager hooks itself into the frame's event handling and has to be detached before
    // the frame is gone.
    m_mgr.UnInit();
}

void mainFrame::InitMenu()
{
    auto* bar = new wxMenuBar;
    for (const MenuDef& def : MainMenus()) {
        wxMenu* menu;
        // The Edit and Object menus are recognised by their positions, 1 and 5, in the menu table,
        // by comparing addresses. This needs MainMenus to return the same table on each call, and
        // moving a row in the table means changing these numbers.
        if (&def == &MainMenus()[1])
            menu = CreateEditMenu();
        else if (&def == &MainMenus()[5])
            menu = CreateObjectMenu(false);
        else {
            menu = new wxMenu;
            FillMenu(menu, def.items);
        }
        // Stored under the untranslated title, so looking a menu up does not depend on the
        // language; only the caption in the bar is translated.
        m_menus[def.title] = menu;
        bar->Append(menu, wxGetTranslation(def.title));
    }
    SetMenuBar(bar);
    // Shown with the frame (see the constructor): under a window manager the
    // toolkit first lays the frame out at next to no width, and a menu bar
    // already in it complains that its menus do not fit.
    bar->Hide();
}

// Builds a new menu on each call. It belongs to the caller until it is attached to something;
// InitMenu hands it to the menu bar.
wxMenu* mainFrame::CreateEditMenu()
{
    auto* menu = new wxMenu;
    FillMenu(menu, EditMenuDef().items);
    return menu;
}

wxMenu* mainFrame::CreateObjectMenu(bool)
{
    auto* menu = new wxMenu;
    FillMenu(menu, ObjectMenuDef().items);
    return menu;
}

// Works in two passes over the same table: the first creates every bar with its tools, the second
// hands the bars to the pane manager. The pane name links the two and is also the key GetToolbar
// looks up.
void mainFrame::InitToolBar()
{
    for (const ToolbarDef& def : MainToolbars()) {
        auto* bar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTB_FLAT | wxTB_NODIVIDER);
        bar->SetToolBitmapSize(kToolIconSize);
        for (const ToolDef& tool : def.tools) {
            switch (tool.kind) {
            case ToolKind::Separator:
                bar->AddSeparator();
                break;
            case ToolKind::Combo:
                // This combo is the list of open sessions. It is read-only so that its text is
                // always one of the entries, and each entry's client data is the session it stands
                // for.
                m_combo = new wxComboBox(bar, ID_CONNECTION_COMBO, wxEmptyString,
                                         wxDefaultPosition, wxSize(200, -1), 0, nullptr,
                                         wxCB_READONLY);
                bar->AddControl(m_combo);
                break;
            case ToolKind::Normal:
            case ToolKind::Check:
            {
                // The toolkit greys a disabled tool's picture itself.
                bar->AddTool(tool.id, wxGetTranslation(tool.label),
                             FrameBitmapBundle(tool.image, wxART_TOOLBAR, kToolIconSize),
                             wxBitmapBundle(),
                             tool.kind == ToolKind::Check ? wxITEM_CHECK : wxITEM_NORMAL,
                             wxGetTranslation(tool.tooltip));
            }
                break;
            }
        }
        // Tools added to a bar do not take effect until Realize, so it follows the last one.
        bar->Realize();
        m_toolbars[def.pane] = bar;
    }
    for (const ToolbarDef& def : MainToolbars()) {
        // These are the defaults for a first run. Higher layers lie further from the centre, so
        // layer 10 keeps the bars outside panes docked on lower layers. Docking left or right is
        // off because the bars are built horizontally.
        m_mgr.AddPane(m_toolbars[def.pane], wxAuiPaneInfo()
                                                .Name(def.pane)
                                                .Caption(wxGetTranslation(def.caption))
                                                .ToolbarPane()
                                                .Top()
                                                .Layer(10)
                                                .Row(def.row)
                                                .LeftDockable(false)
                                                .RightDockable(false));
        // Has to follow AddPane, because the saved text overwrites the settings of a pane the
        // manager already knows.
        LoadPane(def.key, m_mgr.GetPane(def.pane));
    }
}

// A missing or empty key leaves the pane with the defaults it was added with. Nothing moves on the
// screen until the manager's next Update.
void mainFrame::LoadPane(const wxString& key, wxAuiPaneInfo& pane)
{
    wxString text;
    if (m_config->Read(key, &text) && !text.empty())
        m_mgr.LoadPaneInfo(text, pane);
}

void mainFrame::CreateNotebook()
{
    // The notebook is created at the far corner of the client area, so with a client area of 1000
    // by 700 it starts at (1000, 700), just out of sight, until the pane manager places it.
    const wxSize client = GetClientSize();
    m_notebook = new wxAuiNotebook(this, ID_MAIN_NOTEBOOK, wxPoint(client.x, client.y),
                                   wxSize(430, 200),
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                       wxAUI_NB_SCROLL_BUTTONS);
    m_notebook->SetArtProvider(new wxAuiSimpleTabArt);
    m_mgr.AddPane(m_notebook, wxAuiPaneInfo().Name(kCentrePane).CenterPane().PaneBorder(false));
    // With no session open there is nothing to show in the centre, so the pane starts hidden.
    m_mgr.GetPane(kCentrePane).Hide();
}

wxToolBar* mainFrame::GetToolbar(const wxString& paneName) const
{
    // Uses find because indexing the map would add an empty entry for an unknown name. Callers get
    // null for such a name and have to test for it.
    auto it = m_toolbars.find(paneName);
    return it == m_toolbars.end() ? nullptr : it->second;
}

// The session of the selected combo entry, or null when there is no combo or no selection. The
// frame keeps ownership, so callers must not delete it.
kxConnection* mainFrame::CurrentConnection() const
{
    if (!m_combo)
        return nullptr;
    const int sel = m_combo->GetSelection();
    if (sel == wxNOT_FOUND)
        return nullptr;
    return static_cast<kxConnection*>(m_combo->GetClientData(sel));
}

// The outer notebook has one page per session, and that page is itself a notebook of tools and
// editors. Gives null when no session page is selected or the page is of another class.
TabCtrl* mainFrame::currentTab() const
{
    if (!m_notebook || m_notebook->GetPageCount() == 0)
        return nullptr;
    const int sel = m_notebook->GetSelection();
    return sel == wxNOT_FOUND ? nullptr : dynamic_cast<TabCtrl*>(m_notebook->GetPage(sel));
}

wxWindow* mainFrame::Panel() const
{
    TabCtrl* tab = currentTab();
    if (!tab || tab->GetPageCount() == 0)
        return nullptr;
    // While a page is being removed the selection can still name it.
    const int sel = tab->GetSelection();
    // With two pages left and a selection still reading 2, the test 2 >= 2 gives null instead of
    // asking for a page that no longer exists.
    return sel == wxNOT_FOUND || size_t(sel) >= tab->GetPageCount() ? nullptr : tab->GetPage(sel);
}

// Tool tabs and object editors reach their editor through different base classes, so both are
// tried. A null panel fails both casts and ends in null. This goes by the page selected, not by
// the focus as CurrentState does.
TextCtrl* mainFrame::currentEditor() const
{
    if (auto* tool = dynamic_cast<kxPanelBase*>(Panel()))
        return tool->GetEditor();
    if (auto* editor = dynamic_cast<kxObjectPanel*>(Panel()))
        return editor->GetEditor();
    return nullptr;
}

// Climbs from the focused window to the nearest panel the command rules care about. A top-level
// window ends the climb before its class is tested, so focus in a dialog gives the dialog and
// never a panel of the frame behind it. Null means that no window of the program has the focus.
wxWindow* mainFrame::GetActiveCustomPanel() const
{
    for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent()) {
        if (w->IsTopLevel())
            return w;
        const ClassTest isA = ClassTestOf(w);
        for (const char* cls : kStopClasses)
            if (isA(cls))
                return w;
    }
    return nullptr;
}

// Without a session tab the call does nothing, and the panel stays with the caller.
void mainFrame::AddNewEditor(kxPanelBase* panel)
{
    if (TabCtrl* tab = currentTab())
        tab->AddNewEditor(panel);
}

void mainFrame::AddObjectPage(wxWindow* panel, const COMMOM::kxObjectInfo& info)
{
    if (TabCtrl* tab = currentTab())
        tab->AddObjectPage(panel, info);
}

// Does not need to know which page changed, because the marks of all pages are worked out again.
void mainFrame::SetTabModified()
{
    ShowUnsavedMarks();
}

// Runs on every idle event, so a notebook is repainted only when it answers that it needs it;
// repainting each time would keep the program busy.
void mainFrame::ShowUnsavedMarks()
{
    for (TabCtrl* tab : SessionNotebooks())
        if (tab->ShowUnsavedMarks(IsUnsavedPage))
            tab->Refresh();
}

void mainFrame::OnIdle(wxIdleEvent& event)
{
    // Pages become unsaved and saved again in many ways besides typing (a
    // grid cell of the table editor, Apply Changes, Revert, a worksheet's
    // save): once the events of a change are done, the marks follow.
    if (!IsBeingDeleted())
        ShowUnsavedMarks();
    // Skipped so that the toolkit's own idle work still takes place.
    event.Skip();
}

void mainFrame::UpdatePos()
{
    if (!Panel()) {
        if (msgManager)
            msgManager->AppendMsg(Message::Error, wxGetTranslation("Update Pos can't find the panel ??"),
                                  GeneralLogName());
        return;
    }
    // The editor asks while it paints; the page's status bar must not paint
    // inside that paint.
    m_posRefresh.Request();
}

// Looks the page up when it runs rather than when the refresh was asked for, so a tab switch in
// between updates the page now shown. With no page both casts fail and nothing happens.
void mainFrame::RefreshPagePosition()
{
    wxWindow* page = Panel();
    if (auto* tool = dynamic_cast<kxPanelBase*>(page))
        tool->UpdatePos();
    else if (auto* editor = dynamic_cast<kxObjectPanel*>(page))
        editor->UpdatePos();
}

void mainFrame::DoUpdate()
{
    m_mgr.Update();
}

// Sets the menu tick and the tool button together, so the two cannot disagree. Neither call sends
// a command event, so ShowOutput is not triggered again from here.
void mainFrame::SetOutputChecks(bool show)
{
    if (wxMenuBar* bar = GetMenuBar())
        bar->Check(ID_OUTPUT_WINDOW, show);
    if (wxToolBar* func = GetToolbar("funcToolBar"))
        func->ToggleTool(ID_OUTPUT_WINDOW, show);
}

void mainFrame::ShowOutputWindow(bool show)
{
    SetOutputChecks(show);
    // Laid out frozen: the layout paints the panes at once, before GTK has
    // placed the tabs of the notebook just shown.
    wxWindowUpdateLocker frozen(this);
    m_mgr.GetPane(kOutputPane).Show(show);
    m_mgr.Update();
}

void mainFrame::ShowOutput(wxCommandEvent& event)
{
    // A tool click and a menu click both carry the new state.
    ShowOutputWindow(event.IsChecked());
}

void mainFrame::OnToolbarMenu(wxCommandEvent& event)
{
    // A choice may have no pane, marked by an empty name, and is passed over. The layout is
    // updated once after the loop.
    for (const ToolbarChoice& choice : ToolbarChoices()) {
        if (choice.id == event.GetId() && *choice.pane)
            m_mgr.GetPane(choice.pane).Show(event.IsChecked());
    }
    m_mgr.Update();
}

void mainFrame::OnPaneClose(wxAuiManagerEvent& event)
{
    wxAuiPaneInfo* pane = event.GetPane();
    if (!pane)
        return;
    // The close button on a pane bypasses the menu, so the tick and the tool button that stand for
    // the pane are cleared here.
    if (pane->name == kOutputPane)
        SetOutputChecks(false);
    else if (pane->name == "Code Snippet") {
        if (wxMenuBar* bar = GetMenuBar())
            bar->Check(ID_CODE_SNIPPET, false);
        if (wxToolBar* func = GetToolbar("funcToolBar"))
            func->ToggleTool(ID_CODE_SNIPPET, false);
    }
    // The pane is hidden and not detached, so the manager still knows it by name and it can be
    // shown again.
    pane->Hide();
    m_mgr.Update();
}

void mainFrame::OnChildFocus(wxChildFocusEvent& event)
{
    wxWindow* focused = event.GetWindow();
    if (focused && m_combo) {
        // Finds a pane only when the focused window is itself managed by the pane manager; focus
        // inside other windows gives an invalid pane and changes nothing.
        wxAuiPaneInfo& pane = m_mgr.GetPane(focused);
        if (pane.IsOk()) {
            // A session's pane bears the same name as its combo entry, compared with case. The
            // index found is used for the notebook as well, so entries and pages must be kept in
            // the same order.
            const int entry = m_combo->FindString(pane.name, true);
            if (entry != wxNOT_FOUND) {
                // Selecting the page already shown is avoided, as a selection can send a
                // page-changed event and run its handler for nothing.
                if (m_notebook->GetSelection() != entry)
                    m_notebook->SetSelection(entry);
                m_combo->SetSelection(entry);
                // CurrentConnection reads the combo, so this has to come after the combo's
                // selection is set, or the tool button would show the previous session's server
                // output state.
                if (kxConnection* session = CurrentConnection()) {
                    if (wxToolBar* tools = GetToolbar("sessionToolBar"))
                        tools->ToggleTool(ID_SERVER_OUTPUT, session->GetServerOutput());
                }
            }
        }
    }
    event.Skip();
}

// Builds the menu anew on each click, so the ticks show which bars are visible at that moment.
void mainFrame::OnMouseRightDown(wxMouseEvent& event)
{
    wxMenu menu;
    for (const ToolbarChoice& choice : ToolbarChoices()) {
        menu.AppendCheckItem(choice.id, wxGetTranslation(choice.label));
        if (*choice.pane)
            menu.Check(choice.id, m_mgr.GetPane(choice.pane).IsShown());
    }
    PopupMenu(&menu, event.GetPosition());
}

void mainFrame::ShowOptions(wxCommandEvent&)
{
    if (OptManager) {
        OptManager->ShowModal();
        return;
    }
    wxMessageBox(wxGetTranslation("The preferences are available once a session is open."),
                 wxGetTranslation("Preferences"), wxOK | wxICON_INFORMATION, this);
}

void mainFrame::ShowAbout(wxCommandEvent&)
{
    kxAbout about(this, wxID_ANY);
    about.ShowModal();
}

void mainFrame::HelpTopic(wxCommandEvent&)
{
    wxString page;
    if (TabCtrl* tab = currentTab())
        page = tab->GetHtmlHelp();
    // An empty name covers both no open session and a page without a topic of its own; the
    // contents page is shown then.
    if (page.empty())
        m_help->DisplayContents();
    else
        m_help->Display(page);
}

void mainFrame::Exit(wxCommandEvent&)
{
    // Close sends the close event, so leaving by the menu takes the same path through
    // OnWindowClose as the window's own button.
    Close();
}

void mainFrame::FormatCode(wxCommandEvent&)
{
}

void mainFrame::FormatCodeOpts(wxCommandEvent&)
{
}

// Writes what the constructor reads back on the next start, so the keys here and there must agree.
// The path is set again because the keys are relative and other code may have moved it.
void mainFrame::SaveSettings()
{
    m_fileHistory->Save(ConfigPath() + "/" + "Config" + "/" + "RecentFiles.cfg");

    m_config->SetPath("/General");
    m_config->Write("AuiLayout", output_pane::Describe(m_mgr, m_mgr.GetPane(kOutputPane)));
    // Asking for an unknown name gives an invalid pane, so panes that may not exist are tested
    // before they are described.
    if (m_mgr.GetPane("Debugger").IsOk())
        m_config->Write("Debugger", m_mgr.SavePaneInfo(m_mgr.GetPane("Debugger")));
    if (m_mgr.GetPane("Code Snippet").IsOk())
        m_config->Write("SnippetLayout", m_mgr.SavePaneInfo(m_mgr.GetPane("Code Snippet")));
    wxToolBar* func = GetToolbar("funcToolBar");
    // The state is taken from the tool button, which SetOutputChecks keeps in step with the pane;
    // without the tool bar, false is stored.
    m_config->Write("ShowOutput", func && func->GetToolState(ID_OUTPUT_WINDOW));
    for (const ToolbarDef& def : MainToolbars())
        m_config->Write(def.key, m_mgr.SavePaneInfo(m_mgr.GetPane(def.pane)));
    m_config->Write(kCentrePane, m_mgr.SavePaneInfo(m_mgr.GetPane(kCentrePane)));
    const int sel = m_combo ? m_combo->GetSelection() : wxNOT_FOUND;
    if (sel != wxNOT_FOUND) {
        wxAuiPaneInfo& tree = m_mgr.GetPane(m_combo->GetString(sel));
        if (tree.IsOk() && tree.IsShown() && tree.window) {
            // The pane is saved under one fixed name instead of the session's, so its place is not
            // tied to a particular session. The change is made on a copy to keep the live pane
            // findable under its session name. The window's present size becomes the best size
            // because that is what the saved text carries.
            wxAuiPaneInfo copy = tree;
            copy.Name("DbExplore").Caption("DbExplore").BestSize(tree.window->GetSize());
            m_config->Write("DbExplore", m_mgr.SavePaneInfo(copy));
        }
    }
    FlushAppConfig(*m_config);
}

void mainFrame::OnStatementEvent(kxStatementEvent& event)
{
    // Status -1 is the one reported as an error, logged under the alias of the session it came
    // from; other statuses pass without a message.
    if (event.GetStatementStatus() == -1 && msgManager)
        msgManager->AppendMsg(Message::Error, event.GetMessage(), event.GetDbAlias());
}

// Collects everything the command rules look at into one value, so that the rules need not touch
// any window. Focus and session are read separately: the focus may be in a dialog while a session
// is still selected.
FrameState mainFrame::CurrentState() const
{
    FrameState s;
    s.sessionOpen = m_combo && m_combo->GetCount() > 0;
    wxWindow* focused = GetActiveCustomPanel();
    s.focus = KindOf(focused);
    // Tool tabs hand over their editor through the tool base, object
    // editors through theirs, with whether its page is the one shown.
    TextCtrl* editor = nullptr;
    if (auto* tool = dynamic_cast<kxPanelBase*>(focused)) {
        editor = tool->GetEditor();
    } else if (auto* object = dynamic_cast<kxObjectPanel*>(focused)) {
        editor = object->GetEditor();
        s.focusOnTextPage = object->IsOnTextEditor();
    }
    if (editor) {
        s.hasEditor = true;
        s.editor.canUndo = editor->CanUndo();
        s.editor.canRedo = editor->CanRedo();
        // The two ends are equal when there is just a caret, which counts as no selection.
        s.editor.hasSelection = editor->GetSelectionStart() != editor->GetSelectionEnd();
        s.editor.hasText = editor->GetLength() > 0;
        s.editor.modified = editor->GetModify();
    }
    // The function keeps a bare pointer to the tree, so the snapshot must be used at once and not
    // stored beyond the tree's life.
    if (auto* tree = wxDynamicCast(focused, kxDbTree))
        s.treeAllows = [tree](int id) { return tree->IsMenuEnabled(id); };
    // Goes by the selected page, not the focus, so it stays true while the focus is elsewhere, for
    // instance in the session's tree.
    s.selectedPageIsDebugPanel = ClassTestOf(Panel())("kxDebugPanel");
    FillDebuggerState(s);
    if (kxConnection* session = CurrentConnection()) {
        s.sessionName = session->GetDisplayName();
        s.serverVersion = session->GetVersion();
        s.serverOutput = session->GetServerOutput();
    }
    return s;
}

// Writes one rule's answer to the menu item, the tool button and, when called from an update pass,
// the event. Keep means leave as it is, so a rule can settle the tool without touching the menu.
// The event may be null when the state is applied outside such a pass.
void mainFrame::ApplyCommandState(int id, const CommandState& st, wxUpdateUIEvent* event)
{
    const bool fromToolbar = event && wxDynamicCast(event->GetEventObject(), wxToolBar);
    wxMenuBar* bar = GetMenuBar();
    if (wxMenuItem* item = bar ? bar->FindItem(id) : nullptr) {
        if (st.menu != Tri::Keep)
            item->Enable(st.menu == Tri::On);
        // The toolkit does not allow ticking an item that is not checkable, even when the rule
        // gives a check state meant for the tool.
        if (st.check != Tri::Keep && item->IsCheckable())
            item->Check(st.check == Tri::On);
    }
    if (const ToolbarDef* def = ToolbarOf(id)) {
        wxToolBar* tools = GetToolbar(def->pane);
        if (tools) {
            if (st.tool != Tri::Keep)
                tools->EnableTool(id, st.tool == Tri::On);
            if (st.check != Tri::Keep)
                tools->ToggleTool(id, st.check == Tri::On);
            if (!st.tooltip.empty())
                tools->SetToolShortHelp(id, st.tooltip);
        }
    }
    // Tell the pass that sent the event, so it does not undo what was set.
    if (event) {
        // Menu and tool can differ for the same id. With the menu on and the tool off, an event
        // sent by the tool bar is answered with disabled, and one from a menu with enabled.
        const Tri mine = fromToolbar ? st.tool : st.menu;
        if (mine != Tri::Keep)
            event->Enable(mine == Tri::On);
        if (st.check != Tri::Keep)
            event->Check(st.check == Tri::On);
        event->Skip();
    }
}

// Takes a new snapshot for every single id, so an answer is never based on an earlier focus or
// selection. It also means CurrentState runs very often and has to stay cheap.
void mainFrame::ApplyRule(wxUpdateUIEvent& event)
{
    ApplyCommandState(event.GetId(), CommandRule(event.GetId(), CurrentState()), &event);
}

// The update handlers from here on differ only in the id range that leads to them; the decision
// for each id is made in CommandRule.
void mainFrame::OnFileMenuUpdateUI(wxUpdateUIEvent& event)
{
    ApplyRule(event);
}

void mainFrame::OnEditMenuUpdateUI(wxUpdateUIEvent& event)
{
    ApplyRule(event);
}

void mainFrame::OnSearchMenuUpdateUI(wxUpdateUIEvent& event)
{
    ApplyRule(event);
}

void mainFrame::OnSessionMenuUpdateUI(wxUpdateUIEvent& event)
{
    ApplyRule(event);
}

// Reached through the binding made in the constructor for 6053 to 6074, unlike its neighbours,
// which are wired up in the event table.
void mainFrame::OnObjectMenuUpdateUI(wxUpdateUIEvent& event)
{
    ApplyRule(event);
}

void mainFrame::OnDebugMenuUpdateUI(wxUpdateUIEvent& event)
{
    ApplyRule(event);
}

void mainFrame::OnDbaMenuUpdateUI(wxUpdateUIEvent& event)
{
    ApplyRule(event);
}

void mainFrame::OnToolMenuUpdateUI(wxUpdateUIEvent& event)
{
    ApplyRule(event);
}
