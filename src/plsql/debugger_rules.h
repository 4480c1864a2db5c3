#pragma once
// What the debugger decides from the server's answers, apart from the calls
// themselves: the breakpoint list's bookkeeping, value texts, stack lines
// and hover-tip look-ups.
#include <wx/string.h>

#include <functional>
#include <vector>

#include "objects/debug_records.h"

namespace Additions {
class Token;
}

// Index of the first entry of that unit and line (exact texts), or -1.
int FindBreakpointAt(const std::vector<breakpoint_info>& list, const wxString& name, const wxString& owner,
                     int line);
// The condition of the first entry with that server number and a non-empty
// condition; empty when none (the breakpoint always stops).
wxString BreakpointCondition(const std::vector<breakpoint_info>& list, int number);

// Marks a breakpoint cleared before the server knew it: dropped at the next
// re-synchronisation.
constexpr int kClearedUnknown = -100;

// What a server breakpoint found while re-synchronising asks for.
enum class ServerBreakpointAction { None, Delete, Disable };

// Gives the first list entry of that unit and line the server's number b.
// Delete: the entry was cleared meanwhile (delete b on the server, then
// drop entry `index`); Disable: the user disabled it meanwhile.
ServerBreakpointAction ApplyServerBreakpoint(std::vector<breakpoint_info>& list, int b, const wxString& name,
                                             const wxString& owner, int line, int& index);

// The value text of a GET_VALUE result in the current frame (18, an
// indexed table, is read element by element by the caller).
wxString LocalValueText(int result, const wxString& value);
// The same for a package variable.
wxString GlobalValueText(int result, const wxString& value);
// "('a','b')" from the element texts.
wxString IndexedValueText(const std::vector<wxString>& elements);

// Where the word under the pointer is declared in the stopped unit's outline.
enum class TipScope { None, Package, Local };
TipScope FindTipScope(const Additions::Token* root, const wxString& word, const wxString& stoppedUnit);

// The header lines of a trigger's source before its body: the lines before
// the one holding the first BEGIN or DECLARE, or COMPOUND TRIGGER, as whole
// words outside comments and quoted text.
int TriggerHeaderOffset(const std::vector<wxString>& lines);

// Continues a target until its run ends (reason 25) or a continue fails,
// at most maxSteps times: a target that keeps stopping (a breakpoint in a
// loop) must not hold the window for ever. Gives the last continue's result;
// `info` holds the last stop.
int ContinueUntilEnd(const std::function<int(runtime_info&)>& step, runtime_info& info, int maxSteps);
