/*
 * Gives the schema tree the main frame's services through the kxTreeHost interface: logging,
 * switching sessions, dialogs, editors and worksheets. InstallTreeHost hands the tree one
 * file-wide host object and registers the editors that opening and creating objects rely on. The
 * host keeps no state of its own; each call looks up the frame or the current session afresh, so
 * it follows whatever the user has switched to.
 */
#include "app/tree_host_app.h"

#include <wx/datetime.h>
#include <wx/menu.h>
#include <wx/translation.h>

#include "app/main_frame.h"
#include "app/tab_ctrl.h"
#include "browser/tree_host.h"
#include "core/message_manager.h"
#include "core/sql_sheet.h"
#include "core/tool_tabs.h"
#include "db/connection.h"
#include "editor/text_ctrl.h"
#include "objects/account_editors.h"
#include "objects/analyze_dialog.h"
#include "objects/extract.h"
#include "objects/frame_access.h"
#include "objects/grant_dialog.h"
#include "objects/index_panel.h"
#include "objects/new_objects_dialog.h"
#include "objects/object_dialogs.h"
#include "objects/object_panel.h"
#include "objects/open_object.h"
#include "objects/snapshot_editors.h"
#include "objects/trigger_panel.h"
#include "objects/view_panel.h"

namespace {

class FrameTreeHost : public kxTreeHost {
public:
    void AppendMsg(int kind, const wxString& text, const wxString& logName) override
    {
        // Kind 0 is an error and every other value is information; without a message manager the
        // text is dropped.
        if (msgManager)
            msgManager->AppendMsg(kind == 0 ? Message::Error : Message::Information, text, logName);
    }
    // The leading :: picks the global function; without it this method would call itself without
    // end.
    kxConnection* CurrentSession() override { return ::CurrentSession(); }
    void SwitchConnection(const wxString& displayName) override
    {
        if (mainFrame* frame = HostMainFrame())
            frame->SwitchConnection(displayName);
    }
    wxMenu* ObjectMenu() override
    {
        mainFrame* frame = HostMainFrame();
        // Null when there is no main frame, so a caller has to check before showing the menu.
        return frame ? frame->CreateObjectMenu(true) : nullptr;
    }
    wxWindow* DialogParent() override { return HostMainFrame(); }

    void OpenObject(const COMMOM::kxObjectInfo& info) override
    {
        // Local copies, so whatever the dialogs do with the names, the caller's info stays as it
        // was.
        wxString owner = info.owner, name = info.name;
        if (info.type == COMMOM::OT_LIBRARY) {
            LibraryDlg dlg(owner, name, HostMainFrame(), -1, _("Open Liabrary"), wxDefaultPosition, wxSize(430, 155),
                           wxDEFAULT_DIALOG_STYLE);
            dlg.ShowModal();
        } else if (info.type == COMMOM::OT_QUEUE) {
            QueuesDlg dlg(owner, name, HostMainFrame(), -1, _("Open Queue"), wxDefaultPosition, wxSize(468, 248),
                          wxDEFAULT_DIALOG_STYLE);
            // An object without a type opens nothing here, and neither does a directory, whose
            // path has to travel back to the caller through OpenDirectory.
            dlg.ShowModal();
        } else if (info.type != COMMOM::OT_NONE && info.type != COMMOM::OT_DIRECTORY) {
            OpenObjectOnTab(info);
        }
    }
    bool OpenDirectory(const COMMOM::kxObjectInfo& info, wxString& path) override
    {
        wxString name = info.name;
        DirectoryDlg dlg(name, path, HostMainFrame(), -1, _("Open Directory"), wxDefaultPosition, wxSize(430, 114),
                         wxDEFAULT_DIALOG_STYLE);
        // The caller's path changes only on OK. The tree relies on the result: it rewrites the
        // directory's path node on true and leaves it alone on false.
        if (dlg.ShowModal() != wxID_OK)
            return false;
        path = dlg.GetDirPath();
        return true;
    }
    void CreateObject(const COMMOM::kxObjectInfo& info) override
    {
        // CreateNewObjects gets a copy, so the tree node's own info is not touched.
        COMMOM::kxObjectInfo created = info;
        kxObjectPanel::CreateNewObjects(created);
    }
    void NewItems() override
    {
        kxNewObjectsDlg dlg(HostMainFrame(), wxID_ANY, _("New Items"), wxDefaultPosition, wxSize(450, 300),
                            wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        dlg.ShowModal();
    }
    void ExtractDdl(const COMMOM::kxObjectInfo& info) override
    {
        kxExtract(::CurrentSession()).ExtractDDL(info, kxExtract::EXT_WORKSHEET);
    }
    // Without the describe pane or a run window in the program the user is
    // told so in the session's log instead of nothing happening.
    void Describe(const COMMOM::kxObjectInfo& info) override
    {
        if (!DescribeSchemaObject(info.owner, info.name))
            Unavailable(_("Describe"), info);
    }
    void RunProgram(const COMMOM::kxObjectInfo& info) override
    {
        if (!RunStoredProgram(info))
            Unavailable(_("Execute"), info);
    }
    void Analyze(const COMMOM::kxObjectInfo& info) override
    {
        kxAnalyzeDlg dlg(DialogParent(), wxID_ANY, wxString(), info);
        dlg.ShowModal();
    }
    bool Grant(const COMMOM::kxObjectInfo& info, bool grant) override
    {
        kxGrantDlg dlg(DialogParent(), wxID_ANY,
                       grant ? _("Grant Object Priveleges") : _("Revoke Object Priveleges"), info, grant);
        // The result is compared with the dialog's own ID_OK rather than with wxID_OK, which the
        // other dialogs here use.
        return dlg.ShowModal() == kxGrantDlg::ID_OK;
    }
    void BrowseData(const wxString& sql, bool editable) override
    {
        mainFrame* frame = HostMainFrame();
        TabCtrl* tab = frame ? frame->currentTab() : nullptr;
        if (!tab)
            return;
        // The new editor is reached through the selection below, so this depends on AddNewEditor
        // leaving its page selected. Without a frame, a tab, a selected page or a worksheet on it,
        // the request ends quietly.
        tab->AddNewEditor(wxString(), wxString());
        const int page = tab->GetSelection();
        SqlSheet* sheet = page == wxNOT_FOUND ? nullptr : SqlSheetOf(tab->GetPage(page));
        if (!sheet)
            return;
        // The text and the editable mode are set before Executing, so the run starts with both in
        // place.
        sheet->GetSheetEditor()->SetText(sql);
        if (editable)
            sheet->SetEditable(true);
        sheet->Executing();
    }

private:
    void Unavailable(const wxString& command, const COMMOM::kxObjectInfo& info)
    {
        kxConnection* session = ::CurrentSession();
        // For owner SCOTT and name EMP this gives " (SCOTT.EMP)"; a node without a name adds
        // nothing after the command.
        const wxString what = info.name.empty() ? wxString() : " (" + info.owner + "." + info.name + ")";
        // Kind 1 logs it as information, under the session's name or under General when there is
        // no session.
        AppendMsg(1,
                  wxString::Format(_("%s %s%s: this command's editors and dialogs are not part "
                                     "of this build yet."),
                                   wxDateTime::Now().FormatISOTime(), command, what),
                  session ? session->GetDisplayName() : wxString("General"));
    }
};

// The tree is given this object's address, so it has static storage and outlives every window.
FrameTreeHost g_host;

}  // namespace

void InstallTreeHost()
{
    SetTreeHost(&g_host);
    // The editors the tree's Open and Create reach.
    RegisterIndexAndConstraintEditors();
    RegisterAccountEditors();
    RegisterTriggerEditor();
    RegisterViewEditor();
    RegisterSnapshotEditors();
}
