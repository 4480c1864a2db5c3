/*
 * Turns the name under the caret into an owner and an object through catalog queries, then hands
 * the pair to the object opener or the Describe pane. Both commands start with SessionAndWord,
 * which supplies the session and an upper-cased word or stops them. FindObjectToOpen and
 * FindObjectToDescribe split the word at its points and turn to OwnerOf when the text settles no
 * owner. The two commands log connection exceptions; DescribePane and DescribeObj let them through
 * to the caller.
 */
#include "plsql/object_at_cursor.h"

#include <wx/aui/framemanager.h>
#include <wx/translation.h>

#include <vector>

#include "core/frame_host.h"
#include "db/connection.h"
#include "db/query.h"
#include "editor/text_ctrl.h"
#include "metadict/loader.h"
#include "objects/open_object.h"
#include "objects/session_log.h"
#include "plsql/describe_tree.h"
#include "plsql/plsql_editor.h"

const char* const kObjectWordChars = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._";

namespace {

// The styled text control's messages for its word characters as bytes.
constexpr int kSetWordChars = 2077;
constexpr int kGetWordChars = 2646;

bool IsUser(kxConnection& session, const wxString& name)
{
    kxValueList binds{kxWValue(name)};
    kxQuery q(&session, "SELECT 'X' FROM SYS.ALL_USERS WHERE USERNAME = :F1<CHAR[31]>", binds);
    return !q.eof();
}

// The session's user or PUBLIC, whichever has an object of that name
// (empty for neither), with the type of the object found.
wxString OwnerOf(kxConnection& session, const wxString& name, const char* sql, wxString& type)
{
    // The user comes before PUBLIC so that an own object hides a public synonym of the same name.
    // Only the first row's type is kept, which is enough for the synonym test in
    // FindObjectToDescribe; a package can have one row for its specification and one for its body.
    for (const wxString& owner : {session.GetUser().Upper(), wxString("PUBLIC")}) {
        kxValueList binds{kxWValue(owner), kxWValue(name)};
        kxQuery q(&session, sql, binds);
        if (!q.eof()) {
            type = q.readValue();
            return owner;
        }
    }
    return wxString();
}

wxString NotFound(const wxString& what)
{
    return wxString::Format(wxGetTranslation("Cound not find %s"), what);
}

TextCtrl* EditorOf(kxFrameHost* frame)
{
    if (TextCtrl* editor = frame->currentEditor())
        return editor;
    auto* code = dynamic_cast<kxPLSQLeditor*>(frame->Panel());
    return code ? code->GetEditor() : nullptr;
}

// The current session and the word at its editor's caret; null when either
// is missing.
kxConnection* SessionAndWord(wxWindow* window, wxString& word)
{
    auto* frame = dynamic_cast<kxFrameHost*>(window);
    kxConnection* session = frame ? frame->CurrentConnection() : nullptr;
    if (!session)
        return nullptr;
    word = ObjectWordAtCursor(EditorOf(frame));
    return word.empty() ? nullptr : session;
}

}  // namespace

wxString ObjectWordAtCursor(TextCtrl* editor)
{
    if (!editor)
        return wxString();
    // An empty set would leave the editor with no word characters at all
    // (double-click and word moves would stop working): the editor's own set
    // goes back instead, as the bytes it is kept in (its characters above
    // 127 are no text of their own).
    const int length = static_cast<int>(editor->SendMsg(kGetWordChars, 0, 0));
    std::vector<char> own(static_cast<size_t>(length) + 1, '\0');
    editor->SendMsg(kGetWordChars, 0, reinterpret_cast<wxIntPtr>(own.data()));
    // The swap must surround the read: without the point in the set, SCOTT.EMP would give only
    // SCOTT or EMP, depending on the caret.
    editor->SetWordChars(kObjectWordChars);
    const wxString word = editor->GetTextUnderCursor();
    editor->SendMsg(kSetWordChars, 0, reinterpret_cast<wxIntPtr>(own.data()));
    // Oracle stores unquoted names in upper case, and the lookups compare exactly.
    return word.Upper();
}

ObjectLookup FindObjectToOpen(kxConnection& session, const wxString& word)
{
    static const char* const kFind =
        "SELECT object_type FROM SYS.ALL_OBJECTS WHERE owner = :F1<CHAR[31]> AND OBJECT_NAME = :name<CHAR[31]>";
    ObjectLookup found;
    // SCOTT.PKG.PROC gives first SCOTT and rest PKG; PROC is dropped because the package is what
    // gets opened.
    wxString first = word, rest;
    if (word.Contains(".")) {
        first = word.BeforeFirst('.');
        rest = word.AfterFirst('.');
        if (rest.Contains("."))
            rest = rest.BeforeFirst('.');
    }
    // A qualified name is returned without checking that the object exists; OpenObjectAtCursor
    // finds that out through GetObjectType. A word like PKG.PROC, whose first part is no user,
    // goes on with PKG as the name.
    if (!rest.empty() && IsUser(session, first)) {
        found.owner = first;
        found.name = rest;
        return found;
    }
    found.name = first;
    wxString type;
    found.owner = OwnerOf(session, found.name, kFind, type);
    if (found.owner.empty())
        found.missing = word.Contains(".") ? NotFound(session.GetUser() + "." + found.name) : NotFound(found.name);
    return found;
}

ObjectLookup FindObjectToDescribe(kxConnection& session, const wxString& word)
{
    ObjectLookup found;
    if (word.Contains(".")) {
        // No catalog check is made here, and everything after the first point stays in the name:
        // HR.PKG.PROC gives owner HR and name PKG.PROC.
        found.owner = word.BeforeFirst('.');
        found.name = word.AfterFirst('.');
        return found;
    }
    found.name = word;
    wxString type;
    found.owner = OwnerOf(session, word,
                          "SELECT object_type FROM SYS.ALL_OBJECTS WHERE owner = :F1<CHAR[13]> AND "
                          "OBJECT_NAME = :name<CHAR[31]>",
                          type);
    // One step is followed: a target that is itself a synonym stays as it is. If the query gives
    // no row, PUBLIC and the synonym's own name remain.
    if (found.owner == "PUBLIC" && type == "SYNONYM") {
        kxValueList binds{kxWValue(found.owner), kxWValue(word)};
        kxQuery q(&session,
                  "select table_owner,table_name from all_synonyms where OWNER = :F1<CHAR[13]> AND "
                  "SYNONYM_NAME = :F2<CHAR[31]>",
                  binds);
        while (!q.eof()) {
            found.owner = q.readValue();
            found.name = q.readValue();
        }
    }
    return found;
}

kxDescribe* DescribePane(wxWindow* window)
{
    auto* frame = dynamic_cast<kxFrameHost*>(window);
    kxConnection* session = frame ? frame->CurrentConnection() : nullptr;
    if (!session)
        return nullptr;
    wxAuiManager& manager = frame->GetAuiManager();
    const wxString paneName = "Describe : " + session->GetDisplayName();
    // The name is the key. For an unknown one wxAUI returns a pane whose IsOk is false, so a
    // second call for the same session finds the first call's tree.
    wxAuiPaneInfo& pane = manager.GetPane(paneName);
    if (pane.IsOk())
        if (auto* tree = dynamic_cast<kxDescribe*>(pane.window))
            return tree;
    // Several entries may be selected and dragged out together.
    auto* tree = new kxDescribe(session, frame->FrameWindow(), 1000, wxPoint(0, 0), wxSize(360, 450),
                                wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT | wxNO_BORDER | wxTR_HAS_BUTTONS |
                                    wxTR_MULTIPLE,
                                paneName);
    // For a 1200 by 900 frame the pane's corner lies 450 right and 250 down from the frame's. The
    // layout takes effect with Update.
    manager.AddPane(tree, wxAuiPaneInfo()
                              .Name(paneName)
                              .Caption(paneName)
                              .Float()
                              .FloatingSize(300, 400)
                              // Over the middle of the frame, where the user looks.
                              .FloatingPosition(frame->FrameWindow()->GetScreenRect().GetPosition() +
                                                (frame->FrameWindow()->GetSize() - wxSize(300, 400)) / 2)
                              .CloseButton(true)
                              .MaximizeButton(false));
    manager.Update();
    return tree;
}

void DescribeObj(wxWindow* window, const wxString& owner, const wxString& name)
{
    kxDescribe* tree = DescribePane(window);
    if (!tree)
        return;
    tree->AppendObject(owner, name);
    // The cast needs no check: a non-null tree proves that it succeeded in DescribePane. Show
    // matters after the user has closed the pane, since closing merely hides it.
    auto* frame = dynamic_cast<kxFrameHost*>(window);
    frame->GetAuiManager().GetPane(tree).Show();
    frame->DoUpdate();
}

void OpenObjectAtCursor(wxWindow* frame)
{
    wxString word;
    kxConnection* session = SessionAndWord(frame, word);
    if (!session)
        return;
    try {
        const ObjectLookup found = FindObjectToOpen(*session, word);
        if (found.owner.empty()) {
            LogSessionInfo(found.missing);
            return;
        }
        COMMOM::kxObjectInfo info;
        info.name = found.name;
        info.owner = found.owner;
        info.status = 0;
        // Zero means no such object, which can happen for a qualified name that FindObjectToOpen
        // passed on unchecked.
        const int type = OraMetaDict::Loader::GetObjectType(found.owner, found.name);
        if (type == 0) {
            LogSessionInfo(NotFound(found.owner + "." + found.name));
            return;
        }
        info.type = static_cast<COMMOM::ObjectType>(type);
        OpenObjectOnTab(info);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}

void DescribeObjectAtCursor(wxWindow* frame)
{
    wxString word;
    kxConnection* session = SessionAndWord(frame, word);
    if (!session)
        return;
    try {
        // Made before the lookup, so the pane exists even when the name is not found.
        DescribePane(frame);
        const ObjectLookup found = FindObjectToDescribe(*session, word);
        if (!found.owner.empty())
            DescribeObj(frame, found.owner, found.name);
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    }
}
