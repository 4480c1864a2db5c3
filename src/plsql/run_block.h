#pragma once
// What the run window makes of a stored program's argument list, without
// any window: the entry points, the parameter rows, the anonymous block that
// calls an entry point, and the values the user typed turned into bound
// values or, for a block shown as text, into literals. A typed value never
// becomes code: only a value written as "=expression" is put in as written.
#include <wx/string.h>

#include <vector>

#include "core/object_info.h"
#include "db/list_out.h"

// The type code of an ALL_ARGUMENTS.DATA_TYPE text (39 for any other).
unsigned RunTypeCode(const wxString& dataType);
// VARCHAR2, VARCHAR and CHAR: the codes declared with a length.
bool IsRunCharCode(unsigned code);
// The decimal numbers: NUMBER, FLOAT, NUMERIC, DECIMAL. They go in as the
// literal typed and come back as their decimal text, every digit kept.
bool IsRunNumberCode(unsigned code);
// Types whose OUT value comes back as text.
bool IsRunTextOutCode(unsigned code);
// BINARY_FLOAT and BINARY_DOUBLE (past the catalog's table of codes). A
// typed value goes in as a literal of the type (0.1d reads 0.1 once, as the
// binary number nearest to it; 1e300d lies past NUMBER's range); the value
// comes back as the text the database writes of it, which reads back exactly.
const unsigned kRunBinaryFloat = 40;
const unsigned kRunBinaryDouble = 41;
bool IsRunBinaryCode(unsigned code);
// RAW, NVARCHAR2 and NCHAR: declared with a length (a RAW or an NVARCHAR2
// has none of its own, an NCHAR one of 1), written as they are.
bool IsRunSizedCode(unsigned code);
// The length of such a local: a RAW's bytes, a national type's characters
// (two bytes each).
int RunSizedLength(unsigned code);

// The size of character locals and of their OUT buffers.
const int kRunTextSize = 32767;

// One row of ALL_ARGUMENTS.
struct RunArgument {
    wxString objectName;
    wxString argumentName;
    int position = 0;
    int sequence = 0;
    int dataLevel = 0;
    wxString overload;
    wxString inOut;
    int dataLength = 0;
    int dataPrecision = 0;
    int dataScale = 0;
    wxString typeOwner;
    wxString typeName;
    wxString typeSubname;
    wxString dataType;
    unsigned code = 39;
    int index = 0;
};

// One entry point: a routine name and its overload.
struct RunEntry {
    wxString objectName;
    wxString overload;
    bool hasReturn = false;
};

// One row of the parameter grid.
struct RunParameter {
    wxString name;      // as shown, and the placeholder's name
    wxString mode;      // IN, OUT or IN/OUT
    wxString typeText;  // as shown
    wxString value;     // the initial value
    unsigned code = 39;
    bool editable = true;
};

// The pieces of one entry point, made once per selection.
struct RunEntryCode {
    std::vector<RunParameter> parameters;
    // The local variables of the block.
    wxString declarations;
    // Assignments and the call, with "<name>" where a parameter's value goes.
    wxString callText;
    // The lines that report the OUT values through DBMS_OUTPUT, and through
    // the binds ":o_<name>".
    wxString dbmsOutput;
    wxString bindOutput;
    std::vector<t_ListOut> binds;
};

// What the builder needs to know besides the argument rows.
struct RunTarget {
    COMMOM::kxObjectInfo object;
    wxString sessionUser;  // names are owner-qualified when it differs
};

// The text of an entry's combo item: NAME(ARG1,ARG2); or NAME;
wxString RunEntryText(const RunEntry& entry, const std::vector<RunArgument>& arguments);

// The grid rows, declarations, call and output lines of one entry.
RunEntryCode BuildRunEntry(const RunTarget& target, const RunEntry& entry,
                           const std::vector<RunArgument>& arguments, bool bindMode);

// How a typed value goes into the block.
enum class RunValueKind {
    Null,        // nothing typed: NULL ('' for character types)
    Expression,  // "=expr": the expression as written
    Literal,     // a checked keyword or number, written as it is
    Text,        // bound as text, or a quoted literal
    Number,      // a checked number literal, written as typed
    Date,        // bound as a date (the user's date format)
    Timestamp,   // bound as a timestamp, or a TIMESTAMP literal
};

struct RunValue {
    RunValueKind kind = RunValueKind::Null;
    // The expression, literal, or the value itself; a timestamp's exact text
    // ("YYYY-MM-DD HH24:MI:SS.FF[ TZH:TZM]"), with the zone typed.
    wxString text;
};

// Reads what the user typed for a parameter of the type code. False, with
// the reason in `error`, for a value the type cannot take (a timestamp the
// user's formats do not read whole; a zone typed for a TIMESTAMP).
bool ParseRunValue(const RunParameter& parameter, const wxString& typed, RunValue& value,
                   wxString& error);

// The value as block text: literals quoted, single quotes doubled; a
// timestamp as a TIMESTAMP literal of its exact text.
wxString RunValueLiteral(const RunValue& value, unsigned code);

// Puts each "<name>" of `text` whose name is in `names` in place by the
// matching replacement, in one pass: inserted text is never searched again.
wxString SubstituteRunPlaceholders(const wxString& text, const std::vector<wxString>& names,
                                   const std::vector<wxString>& replacements);

// The whole block. `callText` already holds the values. Profiling adds the
// profiler's start and stop with the comment as a literal.
struct RunBlockOptions {
    bool hasEntries = true;
    bool profile = false;
    wxString profileComment;
    int commitChoice = 0;  // 0 none, 1 COMMIT, 2 ROLLBACK
    wxString entryText;    // the combo text (a unit without entries)
};
wxString BuildRunBlock(const RunTarget& target, const RunEntryCode& code, const wxString& callText,
                       bool dbmsMode, const RunBlockOptions& options);

// The statement that compiles the unit with debug information.
wxString DebugCompileStatement(const COMMOM::kxObjectInfo& object);
// The catalog type text the debug information is looked up under.
wxString DebugInfoObjectType(const COMMOM::kxObjectInfo& object);

// "%.15g" of an OUT number.
wxString RunNumberText(double value);
