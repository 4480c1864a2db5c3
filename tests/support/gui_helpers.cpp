/*
 * Drives the toolkit from inside a test: Pump turns the event loop, SaveScreenshot leans on it to
 * get the window painted before its pixels are copied, and TypingAccepts skips the loop by handing
 * a key event straight to the validator.
 */
#include "support/gui_helpers.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/validate.h>
#include <wx/window.h>

namespace vz::test {

void Pump(int ms)
{
    wxStopWatch sw;
    do {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
        wxTheApp->ProcessIdle();
    } while (sw.Time() < ms);
}

bool SaveScreenshot(wxWindow* window, const wxString& path)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    window->Update();
    Pump(100);
    wxClientDC src(window);
    wxSize size = window->GetClientSize();
    wxBitmap bmp(size);
    wxMemoryDC mem(bmp);
    mem.Blit(0, 0, size.x, size.y, &src, 0, 0);
    // The bitmap must leave the memory DC before it is converted.
    mem.SelectObject(wxNullBitmap);
    return bmp.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG);
}

bool TypingAccepts(wxWindow* field, wxChar c)
{
    wxValidator::SuppressBellOnError(true);
    wxKeyEvent key(wxEVT_CHAR);
    key.m_uniChar = c;
    key.m_keyCode = c;
    key.SetEventObject(field);
    field->GetValidator()->ProcessEvent(key);
    // A validator skips the event to let a character through and leaves it unskipped to refuse it.
    return key.GetSkipped();
}

}  // namespace vz::test
