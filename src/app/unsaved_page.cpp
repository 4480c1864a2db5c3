/*
 * Decides whether a page holds unsaved work: an object editor by its object's status, a worksheet
 * by its text's modified flag.
 */
#include "app/unsaved_page.h"

#include "core/sql_sheet.h"
#include "editor/text_ctrl.h"
#include "objects/object_panel.h"

kxObjectPanel* UnappliedEditor(wxWindow* page)
{
    // The cast gives null for a null page and for other kinds of page.
    auto* editor = dynamic_cast<kxObjectPanel*>(page);
    return editor && (editor->GetObjectInfo().status == 1 || editor->GetObjectInfo().status == 2)
               ? editor
               : nullptr;
}

bool IsUnsavedPage(wxWindow* page)
{
    if (UnappliedEditor(page))
        return true;
    SqlSheet* sheet = SqlSheetOf(page);
    return sheet && sheet->GetSheetEditor() && sheet->GetSheetEditor()->GetModify();
}
