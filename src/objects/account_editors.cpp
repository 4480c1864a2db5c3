/*
 * Registers the account-related editors with the object framework, each with a function that
 * builds its panel on demand. A panel loads its object while being constructed, so a failed load
 * shows up as an exception, which the maker turns into a message and a null result.
 */
#include "objects/account_editors.h"

#include <wx/datetime.h>

#include <type_traits>

#include "core/message_manager.h"
#include "db/connection.h"
#include "metadict/dictionary.h"
#include "objects/cluster_panel.h"
#include "objects/dblink_panel.h"
#include "objects/frame_access.h"
#include "objects/object_dialogs.h"
#include "objects/open_object.h"
#include "objects/sequence_panel.h"
#include "objects/synonym_panel.h"
#include "objects/user_panel.h"

namespace {

// An editor whose object cannot be loaded opens no tab; the Output pane
// says why.
template <class Panel>
ObjectEditorMaker SafeMaker()
{
    // Two kinds of exception are handled here; others pass through to the caller. When a
    // constructor throws, the language itself releases the memory from new.
    return [](wxWindow* notebook, const COMMOM::kxObjectInfo& info, const NewObjectOptions& options) -> kxObjectPanel* {
        wxString problem, log = "General";
        try {
            // The cluster panel needs the cluster kind as an extra first argument, so the choice
            // has to be made at compile time.
            if constexpr (std::is_same_v<Panel, kxClusterPanel>)
                return new Panel(options.clusterKind, notebook, -1, info, "panel");
            else
                return new Panel(notebook, -1, info, "panel");
        } catch (const OraMetaDict::XNotFound& e) {
            problem = wxString::Format("%s Internal error - %s", wxDateTime::Now().FormatISOTime(), e.what());
        } catch (const kxConnection::exception& e) {
            problem = wxString::Format("%s %s", wxDateTime::Now().FormatISOTime(), wxString(e));
            // Connection errors go to the log named after the session; without a session they stay
            // under "General".
            if (kxConnection* session = CurrentSession())
                log = session->GetDisplayName();
        }
        // Without a message manager the text is dropped, but the caller still gets null.
        if (msgManager)
            msgManager->AppendMsg(Message::Error, problem, log);
        return nullptr;
    };
}

}  // namespace

void RegisterAccountEditors()
{
    RegisterObjectEditor("kxUserPanel", CLASSINFO(kxUserPanel), SafeMaker<kxUserPanel>());
    RegisterObjectEditor("kxDBLinkPanel", CLASSINFO(kxDBLinkPanel), SafeMaker<kxDBLinkPanel>());
    RegisterObjectEditor("kxSequencePanel", CLASSINFO(kxSequencePanel), SafeMaker<kxSequencePanel>());
    RegisterObjectEditor("kxClusterPanel", CLASSINFO(kxClusterPanel), SafeMaker<kxClusterPanel>());
    RegisterObjectEditor("kxSynonymPanel", CLASSINFO(kxSynonymPanel), SafeMaker<kxSynonymPanel>());
    RegisterDirectoryDialog([](wxWindow* parent) {
        wxString name, path;
        DirectoryDlg dialog(name, path, parent, -1, wxGetTranslation("Create Directory"), wxDefaultPosition,
                            wxSize(430, 114), wxDEFAULT_DIALOG_STYLE);
        dialog.ShowModal();
    });
}
