/*
 * Cuts file names out of tab captions and holds the one worksheet maker that the notebooks share.
 */
#include "core/session_notebook.h"

namespace {
kxSessionNotebook::WorksheetMaker& MakerSlot()
{
    static kxSessionNotebook::WorksheetMaker maker;
    return maker;
}
}  // namespace

// Only the first colon splits: "SQL: a:b.sql*" gives "a:b.sql". Trim(false) strips the left side
// only.
wxString CaptionFileName(const wxString& caption)
{
    wxString text = caption;
    if (text.EndsWith("*"))
        text.RemoveLast();
    const int colon = text.Find(':');
    if (colon == wxNOT_FOUND)
        return wxString();
    wxString rest = text.Mid(colon + 1);
    rest.Trim(false);
    return rest;
}

void kxSessionNotebook::SetWorksheetMaker(WorksheetMaker maker)
{
    MakerSlot() = std::move(maker);
}

const kxSessionNotebook::WorksheetMaker& kxSessionNotebook::Maker()
{
    return MakerSlot();
}
