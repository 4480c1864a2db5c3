#include "diff/diff_text_ctrl.h"

#include "app/application.h"
#include "app/main_frame.h"
#include "app/options.h"
#include "editor/editor_font.h"
#include "editor/print_out.h"

namespace {

enum { MARGIN_LINES = 0, MARGIN_SYMBOLS = 1 };

}  // namespace

DiffTextCtrl::DiffTextCtrl(wxWindow* parent, int id, long style)
    : wxStyledTextCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style, wxSTCNameStr)
{
    InitDefaultStyles();
    InitOptions();
    SetMarginType(MARGIN_LINES, wxSTC_MARGIN_NUMBER);
    wxColour darkGrey = wxTheColourDatabase->Find("DARK GREY");
    StyleSetForeground(wxSTC_STYLE_LINENUMBER, darkGrey.IsOk() ? darkGrey : wxColour(47, 79, 79));
    StyleSetBackground(wxSTC_STYLE_LINENUMBER, *wxLIGHT_GREY);
    SetMarginWidth(MARGIN_LINES, 0);
    SetMarginWidth(MARGIN_SYMBOLS, 0);
    SetSelForeground(true, wxColour(0, 0, 255));
    // Shown whatever the editor setting says: the caret row is the one that
    // the strip below the panes compares.
    SetCaretLineVisible(true);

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
    if (size <= 0)
        size = 10;
    StyleSetFont(wxSTC_STYLE_DEFAULT, wxFont(size, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                             wxFONTWEIGHT_NORMAL, false, editor::LinuxFontFace(face)));
}

void DiffTextCtrl::InitOptions()
{
    SetUseTabs(Options::GetBoolOption("Prefs.HardTabs"));
    SetTabWidth(static_cast<int>(Options::GetIntOption("Prefs.TabSize")));
    SetIndentationGuides(Options::GetBoolOption("View.IndentGuides") ? wxSTC_IV_REAL : wxSTC_IV_NONE);
    SetViewWhiteSpace(Options::GetBoolOption("View.Whitespace") ? wxSTC_WS_VISIBLEALWAYS
                                                                : wxSTC_WS_INVISIBLE);
    SetViewEOL(Options::GetBoolOption("View.Eol"));
    SetBufferedDraw(Options::GetBoolOption("Prefs.BufferedDraw"));
    SetCaretPeriod(static_cast<int>(Options::GetIntOption("Caret.Period")));
    SetTabIndents(Options::GetBoolOption("Prefs.TabIndents"));
    SetBackSpaceUnIndents(Options::GetBoolOption("Prefs.BackspaceUnIndents"));
    SetEdgeColumn(static_cast<int>(Options::GetIntOption("Edge.Column")));
    SetEdgeMode(static_cast<int>(Options::GetIntOption("Edge.Mode")));
    SetZoom(static_cast<int>(Options::GetIntOption("View.Magnification")));
    SetCaretWidth(static_cast<int>(Options::GetIntOption("Caret.Width")));
    SetScrollWidth(static_cast<int>(Options::GetIntOption("Prefs.ScrollWidth")));
    // The shipped setting reads "true"; read as the SQL editor reads it.
    SetTwoPhaseDraw(Options::GetBoolOption("Prefs.TwoPhaseDraw"));
    SetLayoutCache(static_cast<int>(Options::GetIntOption("Prefs.LayoutCache")));
    SetCaretLineVisible(Options::GetBoolOption("View.CurrentLine"));
    SetEndAtLastLine(Options::GetBoolOption("Prefs.EndAtLastLine"));
    AutoCompSetChooseSingle(Options::GetBoolOption("AutoComplete.ChooseSingle"));
    SetFontQuality(Options::GetBoolOption("Prefs.UseAntiAliasing") ? wxSTC_EFF_QUALITY_ANTIALIASED
                                                                   : wxSTC_EFF_QUALITY_NON_ANTIALIASED);
    SetProperty("styling.within.preprocessor",
                Options::GetBoolOption("Styling.WithinPreprocessor") ? "1" : "0");
}

void DiffTextCtrl::InitHil()
{
    const wxString prefix = "SQL";
    StyleClearAll();
    const wxString language = Options::GetOption(prefix + ".Highlighter");
    SendMsg(2090 /* set style bits */, language == "hypertext" || language == "xml" ? 7 : 5);
    SetLexerLanguage(language);
    SetProperty("styling.within.preprocessor",
                Options::GetBoolOption("Styling.WithinPreprocessor") ? "1" : "0");
    SetKeyWords(0, Options::GetOption(prefix + ".KeyWords"));

    const struct {
        int style;
        const char* key;
    } globals[] = {
        {wxSTC_STYLE_DEFAULT, "Style.Default"},   {wxSTC_STYLE_LINENUMBER, "Style.LineNumbers"},
        {wxSTC_STYLE_BRACELIGHT, "Style.Brace"},  {wxSTC_STYLE_BRACEBAD, "Style.BraceBad"},
        {wxSTC_STYLE_CONTROLCHAR, "Style.ControlChar"}, {wxSTC_STYLE_INDENTGUIDE, "Style.IndentGuide"},
    };
    for (const auto& g : globals)
        StyleSetSpec(g.style, editor::LinuxStyleSpec(Options::GetOption(g.key)));

    for (int set = 2; set <= 9; ++set)
        SetKeyWords(set - 1, Options::GetOption(prefix + wxString::Format(".KeyWords%d", set)));

    for (int style = 0; style <= 126; ++style) {
        const wxString& spec = Options::GetOption(prefix + wxString::Format(".Style.%d", style));
        if (!spec.empty())
            StyleSetSpec(style, editor::LinuxStyleSpec(spec));
    }
    Colourise(0, -1);
}

// The control counts a marker added twice as two, so one removal would
// leave it; every marker is kept at most once per line.
void DiffTextCtrl::AddMarker(int line, int marker)
{
    if (!(MarkerGet(line) & (1 << marker)))
        MarkerAdd(line, marker);
}

void DiffTextCtrl::ToggleSqlRun(int line)
{
    AddMarker(line, MARKER_ADDED_BASE);
    AddMarker(line, MARKER_ADDED);
}

void DiffTextCtrl::ToggleSqlSelect(int line)
{
    MarkerDelete(line, MARKER_ADDED_BASE);
    MarkerDelete(line, MARKER_ADDED);
    AddMarker(line, MARKER_CHANGED);
}

void DiffTextCtrl::ToggleSqlError(int line)
{
    MarkerDelete(line, MARKER_ADDED_BASE);
    MarkerDelete(line, MARKER_ADDED);
    AddMarker(line, MARKER_DELETED);
}

void DiffTextCtrl::ToggleDisable(int line)
{
    AddMarker(line, MARKER_PLACEHOLDER);
}

bool DiffTextCtrl::ShowPrintPreviewDialog()
{
    return editor::ShowPrintPreview(this, MainFrame());
}
