#pragma once
// A read-only styled text pane for compared text: the SQL editor's font,
// settings and highlighting, no visible margins, and markers that colour
// whole lines by the kind of difference.
#include <wx/stc/stc.h>

class DiffTextCtrl : public wxStyledTextCtrl {
public:
    enum {
        MARKER_CHANGED = 6,
        MARKER_ADDED_BASE = 7,
        MARKER_DELETED = 8,
        MARKER_ADDED = 10,
        MARKER_PLACEHOLDER = 11,
    };

    DiffTextCtrl(wxWindow* parent, int id, long style);
    ~DiffTextCtrl() override;

    // Line colours; lines count from 0 and the text is left alone.
    void ToggleSqlRun(int line);     // added (green)
    void ToggleSqlSelect(int line);  // changed (cyan)
    void ToggleSqlError(int line);   // deleted (red)
    void ToggleDisable(int line);    // placeholder (light grey)

    bool ShowPrintPreviewDialog();

private:
    void InitDefaultStyles();
    void InitOptions();
    void InitHil();
};
