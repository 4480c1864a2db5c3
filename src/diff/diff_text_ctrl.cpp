/*
 * Sets up a styled text control with the editor's font, options and highlighting, and colours
 * whole lines through background markers. The constructor does all the setup once; afterwards the
 * Toggle methods add markers to single lines. Where markers meet on a line the one with the higher
 * number covers the lower, which decides which of them a method has to take away first.
 */
#include "diff/diff_text_ctrl.h"

#include "core/frame_host.h"
#include "core/options.h"
#include "editor/editor_font.h"
#include "editor/print_out.h"
#include "editor/styled_text_setup.h"

namespace {

enum { MARGIN_LINES = 0, MARGIN_SYMBOLS = 1 };

}  // namespace

DiffTextCtrl::DiffTextCtrl(wxWindow* parent, int id, long style)
    : wxStyledTextCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style, wxSTCNameStr)
{
    InitDefaultStyles();
    InitOptions();
    // Follows InitOptions, so the margin settings here replace what that call may have set.
    SetMarginType(MARGIN_LINES, wxSTC_MARGIN_NUMBER);
    wxColour darkGrey = wxTheColourDatabase->Find("DARK GREY");
    // The colour database may not know the name; the fixed colour then stands in.
    StyleSetForeground(wxSTC_STYLE_LINENUMBER, darkGrey.IsOk() ? darkGrey : wxColour(47, 79, 79));
    StyleSetBackground(wxSTC_STYLE_LINENUMBER, *wxLIGHT_GREY);
    SetMarginWidth(MARGIN_LINES, 0);
    SetMarginWidth(MARGIN_SYMBOLS, 0);
    SetSelForeground(true, wxColour(0, 0, 255));
    // Shown whatever the editor setting says: the caret row is the one that
    // the strip below the panes compares.
    SetCaretLineVisible(true);

    // wxSTC_MARK_BACKGROUND fills the line's background and draws no symbol, so the colours show
    // although the symbol margin has no width.
    MarkerDefine(MARKER_CHANGED, wxSTC_MARK_BACKGROUND, wxNullColour, wxColour(0, 255, 255));
    MarkerDefine(MARKER_ADDED_BASE, wxSTC_MARK_BACKGROUND, wxNullColour, *wxWHITE);
    MarkerDefine(MARKER_DELETED, wxSTC_MARK_BACKGROUND, wxNullColour, wxColour(255, 0, 0));
    MarkerDefine(MARKER_ADDED, wxSTC_MARK_BACKGROUND, wxNullColour, wxColour(0, 255, 0));
    MarkerDefine(MARKER_PLACEHOLDER, wxSTC_MARK_BACKGROUND, wxNullColour, wxColour(192, 192, 192));
    InitHil();
}

DiffTextCtrl::~DiffTextCtrl() = default;

void DiffTextCtrl::InitDefaultStyles()
{
    const wxString face = Options::GetBoolOption("Font.UseFixedWidth")
                              ? Options::GetOption("Font.FixedWidth")
                              : Options::GetOption("Font.VariableWidth");
    int size = static_cast<int>(Options::GetIntOption("Font.Size"));
    // A size of zero or less would give no usable font, so 10 points take its place.
    if (size <= 0)
        size = 10;
    StyleSetFont(wxSTC_STYLE_DEFAULT, wxFont(size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                             wxFONTWEIGHT_NORMAL, false, editor::LinuxFontFace(face)));
}

void DiffTextCtrl::InitOptions()
{
    editor::ApplyEditorOptions(*this);
    editor::ApplyPreprocessorStyling(*this);
}

void DiffTextCtrl::InitHil()
{
    // The callback holds `this`, so it must not be run after the pane is gone.
    editor::ApplySqlHighlighting(*this, [this] { editor::ApplyPreprocessorStyling(*this); });
}

void DiffTextCtrl::ToggleSqlRun(int line)
{
    // The white base, marker 7, lies under the green marker 10.
    editor::AddMarkerOnce(*this, line, MARKER_ADDED_BASE);
    editor::AddMarkerOnce(*this, line, MARKER_ADDED);
}

void DiffTextCtrl::ToggleSqlSelect(int line)
{
    // Green is marker 10 and would cover the cyan marker 6, so both markers of an added line go
    // first.
    MarkerDelete(line, MARKER_ADDED_BASE);
    MarkerDelete(line, MARKER_ADDED);
    editor::AddMarkerOnce(*this, line, MARKER_CHANGED);
}

void DiffTextCtrl::ToggleSqlError(int line)
{
    // Marker 10 would cover the red marker 8 as well.
    MarkerDelete(line, MARKER_ADDED_BASE);
    MarkerDelete(line, MARKER_ADDED);
    editor::AddMarkerOnce(*this, line, MARKER_DELETED);
}

void DiffTextCtrl::ToggleDisable(int line)
{
    // Marker 11 is the highest used here and covers the others, so nothing has to be removed.
    editor::AddMarkerOnce(*this, line, MARKER_PLACEHOLDER);
}

bool DiffTextCtrl::ShowPrintPreviewDialog()
{
    return editor::ShowPrintPreview(this, HostWindow());
}
