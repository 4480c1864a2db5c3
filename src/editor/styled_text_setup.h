#pragma once
// Set-up shared by every styled text control that shows SQL the way the SQL
// editor does: the editor options and the SQL highlighting, read from the
// option store, and the line markers they share.
#include <functional>

class wxStyledTextCtrl;

namespace editor {

// Tabs, indentation, white space, caret, edge, zoom, drawing and font
// quality options, as the SQL editor applies them.
void ApplyEditorOptions(wxStyledTextCtrl& ctrl);

// The lexer property "styling.within.preprocessor" from its option.
void ApplyPreprocessorStyling(wxStyledTextCtrl& ctrl);

// Clears the styles, then chooses the lexer named by "SQL.Highlighter" and
// applies the SQL keyword sets and styles. `lexerProperties` runs right
// after the lexer is chosen, as a new lexer starts from its own property
// defaults. Mac font faces in any style spec become their Linux equivalents.
void ApplySqlHighlighting(wxStyledTextCtrl& ctrl, const std::function<void()>& lexerProperties);

// Adds `marker` to `line` unless the line has it already: the control counts
// a marker added twice as two, so one removal would leave the line marked.
void AddMarkerOnce(wxStyledTextCtrl& ctrl, int line, int marker);

}  // namespace editor
