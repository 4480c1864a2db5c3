/*
 * Puts text into a newly added worksheet of the current session tab, giving up with false as soon
 * as the frame, notebook, sheet or editor is missing.
 */
#include "objects/worksheet_text.h"

#include "core/frame_host.h"
#include "core/session_notebook.h"
#include "core/sql_sheet.h"
#include "editor/text_ctrl.h"
#include "objects/frame_access.h"
#include "objects/object_panel.h"

bool OpenInNewWorksheet(const wxString& text)
{
    kxFrameHost* frame = ObjectsFrame();
    kxSessionNotebook* notebook = frame ? frame->currentTab() : nullptr;
    if (!notebook)
        return false;
    // The sheet is looked up through the frame's panel, so the editor has to be added first.
    notebook->AddNewEditor(wxString(), wxString());
    SqlSheet* sheet = SqlSheetOf(frame->Panel());
    TextCtrl* editor = sheet ? sheet->GetSheetEditor() : nullptr;
    if (!editor)
        return false;
    editor->SetText(text);
    // Generated statements may hold passwords: the recovery copy masks them.
    sheet->SetRecoverFilter([](const wxString& shown) { return MaskPasswords(shown); });
    return true;
}
