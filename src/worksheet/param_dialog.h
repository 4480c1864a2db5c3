#pragma once
// The "Define Bind Variables" dialog that asks for the values of a script's
// bind variables before a run, and the values remembered between runs.
#include <wx/arrstr.h>
#include <wx/dialog.h>

#include "worksheet/bind_scanner.h"

class wxPropertyGrid;

// The last value entered for each name through the dialog, for the whole
// process and every worksheet; never written to disk.
MapParameters& STCMapStore();

class kxParamGet : public wxDialog {
public:
    kxParamGet(wxWindow* parent, wxWindowID id, const wxString& title);

    // ScanBindNames as a list.
    static wxArrayString GetParamNames(const wxString& text);
    // The values for the names of `text`. Without names no dialog is shown and
    // `ok` is left alone; otherwise it tells whether the user confirmed.
    static MapParameters getParam(wxWindow* parent, const wxString& text, bool& ok);

    wxPropertyGrid* GetGrid() const { return m_grid; }

private:
    wxPropertyGrid* m_grid = nullptr;
};
