/*
 * Generates the anonymous PL/SQL block that runs a stored program, and turns the values a user
 * types into text for it. BuildRunEntry walks the catalog's argument rows through EntryBuilder and
 * yields declarations, a call with <name> placeholders, output code, binds and parameter rows.
 * ParseRunValue checks a typed value, RunValueLiteral writes it as PL/SQL,
 * SubstituteRunPlaceholders puts such texts into the call, and BuildRunBlock wraps the result with
 * profiling, transaction end and error handling. Numeric type codes from RunTypeCode steer nearly
 * every choice along the way.
 */
#include "plsql/run_block.h"

#include <wx/regex.h>
#include <wx/translation.h>

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "db/connection.h"
#include "objects/typed_names.h"

using COMMOM::kxObjectInfo;

namespace {

// The position in this table is the type code, and the switches below test those codes as bare
// numbers: 13 is PL/SQL RECORD, 14 PL/SQL TABLE, 15 PL/SQL BOOLEAN, 16 REF CURSOR, 28 TABLE.
// Inserting or reordering a name would shift them.
const char* const kTypeNames[] = {
    "VARCHAR2", "NUMBER", "FLOAT", "LONG", "VARCHAR", "DATE", "RAW", "LONG RAW", "ROWID", "CHAR",
    "MLSLABEL", "BINARY_INTEGER", "NATIVE INTEGER", "PL/SQL RECORD", "PL/SQL TABLE",
    "PL/SQL BOOLEAN", "REF CURSOR", "NVARCHAR2", "NCHAR VARYING", "NCHAR", "REF", "NCLOB", "CLOB",
    "BLOB", "BFILE", "CFILE", "OBJECT", "VARRAY", "TABLE", "TIME", "TIME WITH TIME ZONE",
    "TIMESTAMP", "TIMESTAMP WITH TIME ZONE", "INTERVAL YEAR TO MONTH", "INTERVAL DAY TO SECOND",
    "UROWID", "TIMESTAMP WITH LOCAL TIME ZONE", "NUMERIC", "DECIMAL"};

const wxString kReturn = "ReturnValue";
const char* const kPlsIntegerCatalogName = "PL/SQL PLS INTEGER";

// For values that || can join directly. The 255-character cut covers the label and the value
// together.
const char* const C1 = "\tdbms_output.put_line(SubStr('%s = '||%s,1,255));\n";
const char* const C2 = "\tdbms_output.put_line(SubStr('%s = '||TO_CHAR(%s),1,255));\n";
// The bind variable is the bind name behind "o_", while the t_ListOut entry made by BindOf carries
// the name without that prefix.
const char* const B1 = "\t:o_%s := %s;\n";
// The server's DIUTIL is not needed to turn a BOOLEAN into 1, 0 or NULL.
const char* const B2 = "\t:o_%s := CASE WHEN %s THEN 1 WHEN NOT %s THEN 0 END;\n";
// A NULL BOOLEAN shows as nothing, not as FALSE.
const char* const L1 =
    "\tIF %s THEN\n\tdbms_output.put_line('%s = TRUE');\n\tELSIF NOT %s THEN\n"
    "\tdbms_output.put_line('%s = FALSE');\n\tELSE\n\tdbms_output.put_line('%s = ');\n\tEND IF;\n";
const char* const L2 =
    "\tIF %s THEN\n\t\tdbms_output.put_line('%s = TRUE');\n\tELSIF NOT %s THEN\n"
    "\t\tdbms_output.put_line('%s = FALSE');\n\tELSE\n\t\tdbms_output.put_line('%s = ');\n"
    "\tEND IF;\n";
// Only PL/SQL comments, because the columns a cursor returns are not known here; the block still
// compiles with them in place.
const char* const K =
    "--Unknown cursor return type\n-- If required, edit code to display cursor output\n";
// Prints a collection element by element. The exists(i) test is needed because the indexes between
// first and last can have gaps, and reading a missing element raises an error.
const char* const kTableLoop =
    "\tIF %s IS NOT NULL THEN\n\t\tIF %s.count > 0 THEN\n\t\t\tFOR i IN %s.first..%s.last "
    "LOOP\n\t\t\t\tIF %s.exists(i) THEN\n\t\t\t\t\tdbms_output.put_line(SubStr('%s('||TO_CHAR(i)"
    "||') = '||%s(i),1,255));\n\t\t\t\tEND IF;\n\t\t\tEND LOOP;\n\t\tEND IF;\n\tEND IF;\n";

// Makes text fit inside a PL/SQL string literal by doubling its quotes: O'Neil becomes O''Neil.
// The caller adds the surrounding quotes.
wxString Quoted(const wxString& text)
{
    wxString doubled = text;
    doubled.Replace("'", "''");
    return doubled;
}

// The name inside a string literal and as an identifier.
struct Names {
    wxString shown;  // for the literal texts
    wxString code;   // the identifier
};

Names NameOf(const wxString& argument)
{
    return {Quoted(argument), SqlName(argument)};
}

wxString C1Line(const Names& n) { return wxString::Format(C1, n.shown, n.code); }
wxString C2Line(const Names& n) { return wxString::Format(C2, n.shown, n.code); }
wxString B1Line(const wxString& bind, const Names& n) { return wxString::Format(B1, bind, n.code); }
wxString B2Line(const wxString& bind, const Names& n)
{
    return wxString::Format(B2, bind, n.code, n.code);
}
// The format takes its arguments by position: the two conditions need the identifier, the three
// printed texts the quoted name.
wxString L1Line(const Names& n) { return wxString::Format(L1, n.code, n.shown, n.code, n.shown, n.shown); }
wxString L2Line(const Names& n) { return wxString::Format(L2, n.code, n.shown, n.code, n.shown, n.shown); }
wxString TableLoop(const Names& n)
{
    return wxString::Format(kTableLoop, n.code, n.code, n.code, n.code, n.code, n.shown, n.code);
}

// The type as shown in the parameter row. Code 15 is renamed because the catalog's PL/SQL BOOLEAN
// is not how PL/SQL source spells the type.
wxString TypeText(const RunArgument& a)
{
    if (IsRunCharCode(a.code))
        return wxString::Format("%s(%d)", a.dataType, kRunTextSize);
    if (a.code == 15)
        return "BOOLEAN";
    return a.dataType;
}

t_ListOut BindOf(const wxString& name, const RunArgument& a)
{
    t_ListOut out;
    out.name = name;
    out.mode = a.inOut;
    out.type = a.code;
    // Types returned as text get the full text buffer, since the catalog length need not describe
    // their text form; the others keep the catalog's length.
    out.size = IsRunTextOutCode(a.code) ? kRunTextSize : a.dataLength;
    out.scale = a.dataScale;
    return out;
}

// Overloads share a name, so the overload number must match too. Level 0 leaves out the fields of
// records, which Record picks up itself.
bool SameEntry(const RunArgument& a, const RunEntry& e)
{
    return a.objectName == e.objectName && a.overload == e.overload && a.dataLevel == 0;
}

// A named type as the declaration writes it: owner.name[.subname].
wxString TypeReference(const RunArgument& a, bool withSubname)
{
    wxString text;
    // Empty parts are dropped along with their dot: owner HR, name PKG and subname REC give
    // HR.PKG.REC, and without a subname HR.PKG.
    for (const wxString& part : {a.typeOwner, a.typeName, withSubname ? a.typeSubname : wxString()}) {
        if (part.empty())
            continue;
        if (!text.empty())
            text += ".";
        text += SqlName(part);
    }
    return text;
}

// Collects the pieces of one entry's code while BuildRunEntry feeds it the argument rows. The call
// is positional, so the rows must arrive in parameter order. It keeps references to the entry and
// the rows, which must outlive it.
class EntryBuilder {
public:
    EntryBuilder(const RunEntry& entry, const std::vector<RunArgument>& arguments, bool bindMode)
        : m_entry(entry), m_arguments(arguments), m_bindMode(bindMode)
    {
    }

    // Adds one named argument. A plain IN value goes straight into the call as a placeholder; OUT
    // and IN/OUT pass a declared variable, which is then printed or bound after the call.
    void Parameter(const RunArgument& a)
    {
        const Names n = NameOf(a.argumentName);
        const bool in = a.inOut == "IN", inOut = a.inOut == "IN/OUT", out = a.inOut == "OUT";
        // A record goes into the call as one variable, but the user fills in its fields, so Record
        // adds a row for each field and the record itself gets none.
        if (a.code == 13) {
            m_call += n.code + ",";
            Record(a);
            return;
        }
        if (m_bindMode)
            m_code.binds.push_back(BindOf(a.argumentName, a));
        // The row's name doubles as the placeholder text, so whatever renames the row must also be
        // used between < and > in the call or the assignment.
        RunParameter row{a.argumentName, a.inOut, TypeText(a), wxString(), a.code, true};
        if (a.code == 15)
            row.value = "TRUE";
        if (out) {
            row.value = "N/A";
            row.editable = false;
        }
        if (a.code == 16 && inOut)
            row.editable = false;
        // Only the first element of an IN/OUT table can be entered: P gives the row P(1) and the
        // assignment P(1) := <P(1)>.
        if (a.code == 14 && inOut)
            row.name = a.argumentName + "(1)";
        m_code.parameters.push_back(row);
        if (!in && !inOut && !out)
            return;

        if (in) {
            // No variable is involved here, which is why Declarations skips plain IN arguments.
            m_call += "<" + row.name + ">,";
            return;
        }
        // Each argument leaves a trailing comma; BuildRunEntry removes the last one.
        m_call += n.code + ",";
        if (inOut) {
            // An IN/OUT variable must hold its value before the call. A cursor is left out, as its
            // row takes no input.
            if (a.code == 14)
                m_assign += wxString::Format("\t%s(1) := <%s>;\n", n.code, row.name);
            else if (a.code != 16)
                m_assign += wxString::Format("\t%s := <%s>;\n", n.code, row.name);
        }
        switch (a.code) {
        // (TO_CHAR takes no RAW; || writes it as its hex digits.)
        case 0: case 4: case 9: case 6: case 17: case 19:
            m_code.dbmsOutput += C1Line(n);
            m_code.bindOutput += B1Line(a.argumentName, n);
            break;
        case 14:
            m_code.dbmsOutput += TableLoop(n);
            break;
        case 15:
            m_code.dbmsOutput += inOut ? L2Line(n) : L1Line(n);
            m_code.bindOutput += B2Line(a.argumentName, n);
            break;
        case 16:
            m_code.dbmsOutput += K;
            m_code.bindOutput += B1Line(a.argumentName, n);
            break;
        default:
            m_code.dbmsOutput += C2Line(n);
            m_code.bindOutput += B1Line(a.argumentName, n);
            break;
        }
    }

    // Handles the nameless row at position 0 under the fixed name ReturnValue. It adds no
    // parameter row, because there is nothing to enter.
    void ReturnValue(const RunArgument& a)
    {
        const Names n{kReturn, kReturn};
        // Codes 14 and 28 get no bind because their bindOutput below only prints a message; a bind
        // listed without its :o_ReturnValue in the block would have no place to go.
        if (m_bindMode && a.code != 14 && a.code != 28)
            m_code.binds.push_back(BindOf(kReturn, a));
        switch (a.code) {
        case 0: case 4: case 9: case 6: case 17: case 19:
            m_code.dbmsOutput += C1Line(n);
            m_code.bindOutput += B1Line(kReturn, n);
            break;
        case 14:
            m_code.dbmsOutput += "\tdbms_output.put_line('PLSQL Table not support..Please edit it..');\n";
            m_code.bindOutput += "\tdbms_output.put_line('PLSQL Table not support..');\n";
            break;
        case 15:
            m_code.dbmsOutput += L1Line(n);
            m_code.bindOutput += B2Line(kReturn, n);
            break;
        case 28:
            m_code.dbmsOutput += "\tdbms_output.put_line('Table Type not support..Please edit it..');\n";
            m_code.bindOutput += "\tdbms_output.put_line('Table Type not support..');\n";
            break;
        default:
            m_code.dbmsOutput += C2Line(n);
            m_code.bindOutput += B1Line(kReturn, n);
            break;
        }
    }

    // The fields of a record parameter: the rows one level down after its
    // own row, up to the next row of its level.
    void Record(const RunArgument& record)
    {
        size_t i = 0;
        for (; i < m_arguments.size(); ++i) {
            const RunArgument& a = m_arguments[i];
            if (a.objectName == m_entry.objectName && a.argumentName == record.argumentName &&
                a.dataLevel == record.dataLevel)
                break;
        }
        // Starts right after the record's own row. If that row was not found, the index is already
        // past the end and nothing is added.
        for (++i; i < m_arguments.size(); ++i) {
            const RunArgument& f = m_arguments[i];
            if (f.dataLevel <= record.dataLevel || f.objectName != record.objectName)
                break;
            if (f.dataLevel != record.dataLevel + 1)
                continue;  // a record inside the record is left to its own code
            const wxString shown = record.argumentName + "." + f.argumentName;
            // A bind name cannot hold the dot of a field reference, so P_REC.NAME is bound as
            // :o_P_REC_NAME.
            const wxString bind = record.argumentName + "_" + f.argumentName;
            // The two parts go through SqlName separately; passed as one text, the dot would count
            // as part of a single identifier.
            const Names n{Quoted(shown), SqlName(record.argumentName) + "." + SqlName(f.argumentName)};
            RunParameter row{shown, f.inOut, TypeText(f), wxString(), f.code, true};
            if (f.inOut == "OUT") {
                row.value = "N/A";
                row.editable = false;
            }
            m_code.parameters.push_back(row);
            if (m_bindMode)
                m_code.binds.push_back(BindOf(bind, f));
            // Unlike a plain IN argument, an IN field needs an assignment, since the call passes
            // the whole record variable.
            if (f.inOut == "IN" || f.inOut == "IN/OUT")
                m_assign += wxString::Format("\t%s := <%s>;\n", n.code, shown);
            if (f.inOut == "IN")
                continue;
            if (IsRunCharCode(f.code) || IsRunSizedCode(f.code)) {
                m_code.dbmsOutput += C1Line(n);
                m_code.bindOutput += B1Line(bind, n);
            } else if (f.code == 15) {
                m_code.dbmsOutput += L1Line(n);
                m_code.bindOutput += B2Line(bind, n);
            } else if (f.code != 13) {
                m_code.dbmsOutput += C2Line(n);
                m_code.bindOutput += B1Line(bind, n);
            }
        }
    }

    RunEntryCode m_code;
    // Assignments that must run before the call; they open the call text.
    wxString m_assign;
    // The argument list so far, each item followed by a comma.
    wxString m_call;

private:
    const RunEntry& m_entry;
    const std::vector<RunArgument>& m_arguments;
    bool m_bindMode;
};

// Writes the DECLARE part, matching what EntryBuilder refers to: variables for the return value
// and for arguments that pass through one. An IN argument of an ordinary type has its placeholder
// in the call and needs none.
wxString Declarations(const RunEntry& entry, const std::vector<RunArgument>& arguments)
{
    wxString out;
    for (const RunArgument& a : arguments) {
        if (!SameEntry(a, entry))
            continue;
        // Such a row stands for "no arguments"; only position 0 is a return value.
        if (a.argumentName.empty() && a.position != 0)
            continue;
        const wxString name = a.argumentName.empty() ? kReturn : SqlName(a.argumentName);
        // The name test keeps a return value from being taken for an IN argument, whatever its
        // mode says.
        const bool in = a.inOut == "IN" && !a.argumentName.empty();
        switch (a.code) {
        case 13: case 14:
            // A record is declared even for IN, because its fields are assigned before the
            // variable is passed.
            out += wxString::Format("%s\t%s;\n", name, TypeReference(a, true));
            break;
        case 15:
            if (!in)
                out += wxString::Format("%s\tBOOLEAN;\n", name);
            break;
        case 16:
            // A variable cannot be declared as a bare REF CURSOR, so a local type comes first: C
            // gives TYPE C_TYPE IS REF CURSOR and then C C_TYPE.
            out += wxString::Format("TYPE %s_TYPE IS REF CURSOR;\n%s\t%s_TYPE;\n", name, name, name);
            break;
        case 28:
            out += wxString::Format("%s\t%s;\n", name, TypeReference(a, false));
            break;
        default:
            if (in)
                break;
            if (IsRunCharCode(a.code))
                out += wxString::Format("%s\t%s(%d);\n", name, a.dataType, kRunTextSize);
            else if (IsRunSizedCode(a.code))
                out += wxString::Format("%s\t%s(%d);\n", name, a.dataType, RunSizedLength(a.code));
            else
                out += wxString::Format("%s\t%s;\n", name,
                                        a.dataType == kPlsIntegerCatalogName ? wxString("PLS_INTEGER")
                                                                             : a.dataType);
            break;
        }
    }
    return out;
}

// The exact text of a timestamp typed in the user's formats, read whole.
// A zone is read only for a type that keeps one: a TIMESTAMP would drop it.
bool ReadRunTimestamp(const wxString& text, bool zoned, wxString& exact)
{
    exact.clear();
    const unsigned kind = kxConnection::TimestampTextKind(text);
    if (kind == OCI_TIMESTAMP_TZ && !zoned)
        return false;
    OCI_Timestamp* stamp = OCI_TimestampCreate(nullptr, kind);
    if (!stamp)
        return false;
    if (kxConnection::TimestampFromText(stamp, text))
        exact = kxConnection::TimestampExactText(stamp);
    // Reached whether or not the text was read, so the handle is released on both paths.
    OCI_TimestampFree(stamp);
    return !exact.empty();
}

// Gives the schema prefix with its dot, or nothing when the session user owns the object, so
// callers can put it straight before a name.
wxString Owner(const RunTarget& target)
{
    if (target.sessionUser == target.object.owner)
        return wxString();
    return SqlName(target.object.owner) + ".";
}

}  // namespace

unsigned RunTypeCode(const wxString& dataType)
{
    // The catalog's name for a PLS_INTEGER parameter; the same integers as
    // BINARY_INTEGER.
    if (dataType == kPlsIntegerCatalogName)
        return 11;
    if (dataType == "BINARY_FLOAT")
        return kRunBinaryFloat;
    if (dataType == "BINARY_DOUBLE")
        return kRunBinaryDouble;
    for (unsigned i = 0; i < sizeof(kTypeNames) / sizeof(kTypeNames[0]); ++i)
        if (dataType == kTypeNames[i])
            return i;
    // One past the last table index, so an unknown type matches no table entry and takes the
    // default branches.
    return 39;
}

bool IsRunCharCode(unsigned code)
{
    return code == 0 || code == 4 || code == 9;
}

// Covers NUMBER, FLOAT, NUMERIC and DECIMAL. The integer codes 11 and 12 are not included, so
// ParseRunValue tests them separately.
bool IsRunNumberCode(unsigned code)
{
    return code == 1 || code == 2 || code == 37 || code == 38;
}

bool IsRunSizedCode(unsigned code)
{
    return code == 6 || code == 17 || code == 19;
}

// RAW gets the full size in bytes. NVARCHAR2 and NCHAR lengths count characters, which can take
// two bytes or more, so they get half.
int RunSizedLength(unsigned code)
{
    return code == 6 ? kRunTextSize : kRunTextSize / 2;
}

bool IsRunBinaryCode(unsigned code)
{
    return code == kRunBinaryFloat || code == kRunBinaryDouble;
}

// Used twice: BindOf gives these types the large buffer, and ParseRunValue accepts their typed
// values as plain text.
bool IsRunTextOutCode(unsigned code)
{
    switch (code) {
    case 0: case 3: case 4: case 6: case 8: case 9: case 17: case 18: case 19: case 21:
    case 22: case 29: case 30: case 33: case 34: case 35:
        return true;
    default:
        return false;
    }
}

// Gives P(A,B); or, without named arguments, P;. The return value has no name and so does not
// appear.
wxString RunEntryText(const RunEntry& entry, const std::vector<RunArgument>& arguments)
{
    wxString names;
    for (const RunArgument& a : arguments) {
        if (!SameEntry(a, entry) || a.argumentName.empty())
            continue;
        if (!names.empty())
            names += ",";
        names += a.argumentName;
    }
    return names.empty() ? entry.objectName + ";" : entry.objectName + "(" + names + ");";
}

// For a procedure P of the session's own schema with A IN and B OUT, the call becomes P(<A>,B);
// and only B is declared. With bindMode false the bind list stays empty, although bindOutput is
// still filled.
RunEntryCode BuildRunEntry(const RunTarget& target, const RunEntry& entry,
                           const std::vector<RunArgument>& arguments, bool bindMode)
{
    EntryBuilder b(entry, arguments, bindMode);
    for (const RunArgument& a : arguments) {
        if (!SameEntry(a, entry))
            continue;
        if (!a.argumentName.empty())
            b.Parameter(a);
        else if (a.position == 0)
            b.ReturnValue(a);
        // A nameless row at another position stands for "no arguments".
    }

    wxString call = "\t";
    const kxObjectInfo& o = target.object;
    const wxString ret = entry.hasReturn ? kReturn + " := " : wxString();
    switch (o.type) {
    case COMMOM::OT_PACKAGE: case COMMOM::OT_PACKAGE_BODY: case COMMOM::OT_TYPE:
        // A packaged program or type method is reached through its container, so the object's name
        // goes before the entry's.
        call += ret + Owner(target) + SqlName(o.name) + "." + SqlName(entry.objectName);
        break;
    case COMMOM::OT_PROCEDURE: case COMMOM::OT_FUNCTION:
        call += ret + Owner(target) + SqlName(entry.objectName);
        break;
    default:
        break;
    }
    if (!b.m_call.empty()) {
        // Drops the comma after the last argument. The test for an empty list also keeps () off a
        // call without arguments.
        b.m_call.RemoveLast();
        call += "(" + b.m_call + ")";
    }
    call += ";\n";

    RunEntryCode code = std::move(b.m_code);
    // The assignments come first, as IN/OUT variables and record fields must be set when the call
    // runs.
    code.callText = b.m_assign + "-- Now call the stored program\n" + call;
    code.declarations = Declarations(entry, arguments);
    return code;
}

// Turns typed text into a checked value for the parameter's type. On failure it returns false with
// error set; empty input is accepted for every type and leaves the value at its default.
bool ParseRunValue(const RunParameter& p, const wxString& typed, RunValue& value, wxString& error)
{
    value = RunValue();
    wxString text = typed;
    // A leading = marks an expression, and == stands for a text that itself begins with =: "==5"
    // goes on as "=5". The longer prefix must be tested first, or it would be read as an
    // expression.
    if (text.StartsWith("==")) {
        text.Remove(0, 1);
    } else if (text.StartsWith("=")) {
        value.text = text.Mid(1).Trim(true).Trim(false);
        if (value.text.empty()) {
            error = wxString::Format(_("The value of %s holds no expression after \"=\"."), p.name);
            return false;
        }
        value.kind = RunValueKind::Expression;
        return true;
    }
    if (text.empty())
        return true;

    const unsigned c = p.code;
    if (IsRunNumberCode(c) || IsRunBinaryCode(c) || c == 11 || c == 12) {
        const wxString number = wxString(text).Trim(true).Trim(false);
        // Accepts 12, 12., .5 and -1.5e3 but not 1,5: the text goes into the block as a number
        // literal, which needs a decimal point in any locale.
        static const wxRegEx kNumber("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$",
                                     wxRE_EXTENDED);
        if (!kNumber.Matches(number)) {
            error = wxString::Format(_("The value of %s is not a number: %s"), p.name, text);
            return false;
        }
        value.kind = RunValueKind::Number;
        value.text = number;
        // Read as the binary type itself: as a NUMBER literal first, a
        // value past NUMBER's range would not get there at all.
        if (c == kRunBinaryFloat)
            value.text += "f";
        else if (c == kRunBinaryDouble)
            value.text += "d";
        return true;
    }
    if (c == 15) {
        const wxString word = wxString(text).Trim(true).Trim(false).Upper();
        if (word == "NULL")
            return true;
        if (word != "TRUE" && word != "FALSE") {
            error = wxString::Format(_("The value of %s must be TRUE, FALSE or NULL."), p.name);
            return false;
        }
        value.kind = RunValueKind::Literal;
        value.text = word;
        return true;
    }
    value.text = text;
    // The date text is kept as typed and not checked at this point.
    if (c == 5) {
        value.kind = RunValueKind::Date;
        return true;
    }
    if (c == 31 || c == 32 || c == 36) {
        // Read once, here: the run binds the value and the block shown or
        // debugged writes it as a literal, both from the exact text, so a
        // typed zone reaches the program on every road, and no road leaves
        // the text to the session's own timestamp formats.
        const bool zoned = c != 31;
        if (!ReadRunTimestamp(text, zoned, value.text)) {
            error = wxString::Format(_("The value of %s is not a timestamp in the format %s: %s "
                                       "(for an expression write =SYSTIMESTAMP)"),
                                     p.name, kxConnection::TimestampTextFormat(9, zoned), text);
            // Clears what was set so far, so a refused input leaves no partial value behind.
            value = RunValue();
            return false;
        }
        value.kind = RunValueKind::Timestamp;
        return true;
    }
    // A table argument that is not IN has a row for its first element, so plain text is accepted
    // there; an IN table needs an expression for the whole collection.
    if (IsRunTextOutCode(c) || c == 23 || (c == 14 && p.mode != "IN")) {
        value.kind = RunValueKind::Text;
        return true;
    }
    error = wxString::Format(_("%s takes a PL/SQL expression: start its value with = "
                               "(for example =NULL)."),
                             p.name);
    return false;
}

// Writes a parsed value as PL/SQL source. Expressions, numbers and TRUE or FALSE go in unquoted;
// dates and texts reach the default branch and become string literals.
wxString RunValueLiteral(const RunValue& value, unsigned code)
{
    switch (value.kind) {
    case RunValueKind::Null:
        return IsRunCharCode(code) ? wxString("''") : wxString("NULL");
    case RunValueKind::Expression:
    case RunValueKind::Literal:
    case RunValueKind::Number:
        return value.text;
    case RunValueKind::Timestamp:
        // Relies on ParseRunValue having stored the exact text, which does not depend on the
        // session's formats.
        return "TIMESTAMP '" + value.text + "'";
    default:
        return "'" + Quoted(value.text) + "'";
    }
}

// Works in one pass from left to right and does not rescan what it inserted, so a value that
// itself contains <B> is kept as it is.
wxString SubstituteRunPlaceholders(const wxString& text, const std::vector<wxString>& names,
                                   const std::vector<wxString>& replacements)
{
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length();) {
        if (text[i] == '<') {
            int found = -1;
            size_t longest = 0;
            for (size_t k = 0; k < names.size() && k < replacements.size(); ++k) {
                const wxString& n = names[k];
                const size_t end = i + 1 + n.length();
                // When several names fit at the same <, the longest wins: with A and A>B, the text
                // <A>B> is taken as the second. Equal names resolve to the last one.
                if (n.length() >= longest && end < text.length() && text[end] == '>' &&
                    text.compare(i + 1, n.length(), n) == 0) {
                    found = static_cast<int>(k);
                    longest = n.length();
                }
            }
            if (found >= 0) {
                out += replacements[found];
                // Skips the name and its two brackets.
                i += longest + 2;
                continue;
            }
        }
        // A < that starts no known placeholder is copied, so comparisons in the call text survive.
        out += text[i];
        ++i;
    }
    return out;
}

// Uses the callText passed in, not code.callText, so the caller can hand over a text with its
// placeholders already filled. With dbmsMode false the block refers to :o_ binds, so the code must
// have been built with bindMode true.
wxString BuildRunBlock(const RunTarget& target, const RunEntryCode& code, const wxString& callText,
                       bool dbmsMode, const RunBlockOptions& options)
{
    const wxString profileStart =
        options.profile ? wxString::Format("sys.dbms_profiler.start_profiler('%s');\n",
                                           Quoted(options.profileComment))
                        : wxString();
    const wxString profileStop = "sys.dbms_profiler.stop_profiler;\n";
    // The unit's changes and the profiler's rows end together, as chosen:
    // left open, both would go with the next rollback or with the session.
    const wxString endTransaction =
        options.commitChoice == 1 ? "COMMIT;\n" : options.commitChoice == 2 ? "ROLLBACK;\n" : "";
    wxString block;
    if (!options.hasEntries) {
        // Without entries the object itself is called by name, with no arguments and nothing to
        // declare or print.
        block = "BEGIN\n" + profileStart + "\t" + Owner(target) + SqlName(target.object.name) + ";\n";
        // stop_profiler writes the collected rows to the tables, so it must come before the COMMIT
        // or ROLLBACK that decides their fate.
        if (options.profile)
            return block + profileStop + endTransaction + "END;\n";
        return block + endTransaction +
               "EXCEPTION\nWHEN OTHERS THEN\ndbms_output.put_line('Error '||TO_CHAR(SQLCODE)||': "
               "'||SubStr(SQLERRM, 1, 255));\nRAISE;\nEND;\n";
    }
    block = "DECLARE\n" + code.declarations + "BEGIN\n" + profileStart + callText +
            "-- Output the results\n" + (dbmsMode ? code.dbmsOutput : code.bindOutput);
    if (options.profile)
        return block + profileStop + endTransaction + "END;\n";
    // The handler prints the error and raises it again, so the output shows it and the caller
    // still sees the run fail.
    return block + endTransaction +
           "EXCEPTION\nWHEN OTHERS THEN\n\tdbms_output.put_line('Error '||TO_CHAR(SQLCODE)||': "
           "'||SubStr(SQLERRM, 1, 255));\nRAISE;\nEND;";
}

wxString DebugInfoObjectType(const kxObjectInfo& object)
{
    if (object.type == COMMOM::OT_PACKAGE)
        return "PACKAGE BODY";
    return ObjectType2String(object.type);
}

// A package gives ALTER PACKAGE name COMPILE DEBUG BODY, which compiles its body only. A package
// body gives the same statement without BODY, which compiles specification and body; ALTER has no
// separate PACKAGE BODY form.
wxString DebugCompileStatement(const kxObjectInfo& object)
{
    const wxString name = SqlQualifiedName(object.owner, object.name);
    if (object.type == COMMOM::OT_PACKAGE_BODY)
        return wxString::Format("ALTER PACKAGE %s COMPILE DEBUG ", name);
    wxString sql = wxString::Format("ALTER %s %s COMPILE DEBUG ", ObjectType2String(object.type), name);
    if (object.type == COMMOM::OT_PACKAGE)
        sql += "BODY";
    return sql;
}

// The classic locale keeps the decimal point whatever the user's settings. Fifteen significant
// digits hide binary rounding, so 0.1 + 0.2 shows as 0.3, and larger values switch to an exponent:
// 1e20 gives 1e+20.
wxString RunNumberText(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(15) << value;
    return wxString::FromUTF8(out.str());
}
