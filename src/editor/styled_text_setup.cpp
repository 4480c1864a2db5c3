/*
 * Configures a styled text control from the option store. ApplyEditorOptions and
 * ApplyPreprocessorStyling copy single options to the control, while ApplySqlHighlighting rebuilds
 * its lexer, keywords and styles in an order that matters, since later settings override earlier
 * ones. Nothing is kept here, so a changed option reaches a control only when these functions run
 * on it again.
 */
#include "editor/styled_text_setup.h"

#include <wx/stc/stc.h>

#include "core/options.h"
#include "editor/editor_font.h"

namespace editor {

namespace {

int IntOption(const char* name)
{
    return static_cast<int>(Options::GetIntOption(name));
}

}  // namespace

void ApplyEditorOptions(wxStyledTextCtrl& ctrl)
{
    ctrl.SetUseTabs(Options::GetBoolOption("Prefs.HardTabs"));
    ctrl.SetTabWidth(IntOption("Prefs.TabSize"));
    ctrl.SetIndentationGuides(Options::GetBoolOption("View.IndentGuides") ? wxSTC_IV_REAL
                                                                          : wxSTC_IV_NONE);
    ctrl.SetViewWhiteSpace(Options::GetBoolOption("View.Whitespace") ? wxSTC_WS_VISIBLEALWAYS
                                                                     : wxSTC_WS_INVISIBLE);
    ctrl.SetViewEOL(Options::GetBoolOption("View.Eol"));
    ctrl.SetBufferedDraw(Options::GetBoolOption("Prefs.BufferedDraw"));
    ctrl.SetCaretPeriod(IntOption("Caret.Period"));
    ctrl.SetTabIndents(Options::GetBoolOption("Prefs.TabIndents"));
    ctrl.SetBackSpaceUnIndents(Options::GetBoolOption("Prefs.BackspaceUnIndents"));
    ctrl.SetEdgeColumn(IntOption("Edge.Column"));
    // The stored number goes to the control as it is, so the option must hold one of the control's
    // own edge mode values.
    ctrl.SetEdgeMode(IntOption("Edge.Mode"));
    ctrl.SetZoom(IntOption("View.Magnification"));
    ctrl.SetCaretWidth(IntOption("Caret.Width"));
    ctrl.SetScrollWidth(IntOption("Prefs.ScrollWidth"));
    ctrl.SetTwoPhaseDraw(Options::GetBoolOption("Prefs.TwoPhaseDraw"));
    ctrl.SetLayoutCache(IntOption("Prefs.LayoutCache"));
    ctrl.SetCaretLineVisible(Options::GetBoolOption("View.CurrentLine"));
    ctrl.SetEndAtLastLine(Options::GetBoolOption("Prefs.EndAtLastLine"));
    ctrl.AutoCompSetChooseSingle(Options::GetBoolOption("AutoComplete.ChooseSingle"));
    ctrl.SetFontQuality(Options::GetBoolOption("Prefs.UseAntiAliasing")
                            ? wxSTC_EFF_QUALITY_ANTIALIASED
                            : wxSTC_EFF_QUALITY_NON_ANTIALIASED);
}

void ApplyPreprocessorStyling(wxStyledTextCtrl& ctrl)
{
    ctrl.SetProperty("styling.within.preprocessor",
                     Options::GetBoolOption("Styling.WithinPreprocessor") ? "1" : "0");
}

void ApplySqlHighlighting(wxStyledTextCtrl& ctrl, const std::function<void()>& lexerProperties)
{
    const wxString prefix = "SQL";
    ctrl.StyleClearAll();
    const wxString language = Options::GetOption(prefix + ".Highlighter");
    // Five bits leave room for style numbers 0 to 31, seven for 0 to 127; the markup lexers use
    // numbers above 31.
    ctrl.SendMsg(2090 /* set style bits */, language == "hypertext" || language == "xml" ? 7 : 5);
    ctrl.SetLexerLanguage(language);
    if (lexerProperties)
        lexerProperties();
    ctrl.SetKeyWords(0, Options::GetOption(prefix + ".KeyWords"));

    const struct {
        int style;
        const char* key;
    } globals[] = {
        {wxSTC_STYLE_DEFAULT, "Style.Default"},   {wxSTC_STYLE_LINENUMBER, "Style.LineNumbers"},
        {wxSTC_STYLE_BRACELIGHT, "Style.Brace"},  {wxSTC_STYLE_BRACEBAD, "Style.BraceBad"},
        {wxSTC_STYLE_CONTROLCHAR, "Style.ControlChar"}, {wxSTC_STYLE_INDENTGUIDE, "Style.IndentGuide"},
    };
    for (const auto& g : globals) {
        const wxString spec = Options::GetOption(g.key);
        ctrl.StyleSetSpec(g.style, LinuxStyleSpec(spec));
    }

    // Option names count from 1 but the control's sets from 0: KeyWords2 fills set 1 and KeyWords9
    // fills set 8.
    for (int set = 2; set <= 9; ++set)
        ctrl.SetKeyWords(set - 1, Options::GetOption(prefix + wxString::Format(".KeyWords%d", set)));

    // The range takes in the shared styles set above, so an option such as SQL.Style.33 replaces
    // the line-number style. A number with an empty spec keeps the style it has.
    for (int style = 0; style <= 126; ++style) {
        const wxString& spec = Options::GetOption(prefix + wxString::Format(".Style.%d", style));
        if (!spec.empty())
            ctrl.StyleSetSpec(style, LinuxStyleSpec(spec));
    }
    // An end of -1 means the end of the text, so text already loaded is restyled too.
    ctrl.Colourise(0, -1);
}

void AddMarkerOnce(wxStyledTextCtrl& ctrl, int line, int marker)
{
    // MarkerGet gives one bit per marker number, so marker 3 is tested with 8.
    if (!(ctrl.MarkerGet(line) & (1 << marker)))
        ctrl.MarkerAdd(line, marker);
}

}  // namespace editor
