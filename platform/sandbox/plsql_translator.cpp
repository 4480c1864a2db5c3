/*
 * Turns one tokenized client statement into the SQL that makes the server create, recompile,
 * alter, drop, grant or run PL/SQL code. TranslatePlsql picks the path: a block goes to Block, a
 * CREATE to CreateUnit, and ALTER, DROP, GRANT and REVOKE to small translators of their own. For a
 * CREATE, TranslateUnit fills a UnitParts, which CreateUnit wraps in one compile call and
 * RecompileUnit returns as JSON. Body translators do the parsing and throw Abort when they cannot
 * go on; the handlers here keep the errors and give up the DDL. Specifications are remembered as
 * units are translated, and a body reads its own through FindSpec, so the specification has to be
 * known first.
 */
#include "sandbox/plsql_translator.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>

#include "sandbox/builtin_specs.h"
#include "sandbox/plsql_after_rows.h"
#include "sandbox/plsql_autonomous.h"
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_owner_prefix.h"
#include "sandbox/plsql_compound.h"
#include "sandbox/plsql_trigger_cols.h"
#include "sandbox/plsql_labels.h"
#include "sandbox/plsql_method_arguments.h"
#include "sandbox/plsql_names.h"
#include "sandbox/plsql_package_state.h"
#include "sandbox/plsql_settings.h"
#include "sandbox/plsql_spec_registry.h"
#include "sandbox/text_case.h"
#include "sandbox/type_ddl.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

// Works byte by byte, so the bytes of a multibyte character pass through unchanged. The loop
// variable must be unsigned: as a signed char a byte above 0x7f would be negative and fall into
// the control character branch.
std::string Json(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            char b[8];
            std::snprintf(b, sizeof b, "\\u%04x", c);
            out += b;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// An empty string goes out as a bare null, as Oracle treats '' as null. Columns such as OVERLOAD
// or PLS_TYPE rely on this to show no value.
std::string JsonOrNull(const std::string& s) { return s.empty() ? "null" : Json(s); }

// The cast is needed for an empty list: PostgreSQL cannot tell the element type of ARRAY[] alone
// and refuses it.
std::string ArrayLiteral(const std::vector<std::string>& items)
{
    std::string out = "ARRAY[";
    for (size_t k = 0; k < items.size(); ++k)
        out += (k ? ", " : "") + SqlLiteral(items[k]);
    return out + "]::text[]";
}

}  // namespace

// A name that is in both sets counts as a variable, so the answer is false for it. It is false as
// well when no specification is found.
bool IsPackageFunction(const std::string& owner, const std::string& package, const std::string& member)
{
    const PackageSpec* spec = SpecOf(owner, package);
    return spec && spec->functions.count(member) && !spec->variables.count(member);
}

bool IsStandaloneFunction(const std::string& owner, const std::string& name)
{
    // A standalone function's specification declares itself alone.
    const PackageSpec* spec = SpecOf(owner, name);
    // Matches what TranslateUnit records for a standalone function: its own name among the
    // functions and a single member with its heading. A package that has a function of its own
    // name still fails here once it declares a second member or a variable.
    return spec && spec->functions.count(name) && spec->members.size() == 1 && spec->variables.empty() &&
           spec->members[0].header.compare(0, 9, "FUNCTION(") == 0;
}

// The type must be listed as a collection under the very name its specification is filed under.
// Methods or attributes mark an object type, which is turned down.
bool IsSchemaCollectionType(const std::string& owner, const std::string& name)
{
    const PackageSpec* spec = SpecOf(owner, name);
    return spec && spec->elements.count(name) && spec->methods.empty() && spec->attributes.empty();
}

// Copies the specification into the caller's object. When none is found that object is left as it
// was, so a caller that ignores the result, as the package body branch does, goes on with an empty
// specification.
bool FindSpec(const std::string& owner, const std::string& package, PackageSpec& spec)
{
    const PackageSpec* found = SpecOf(owner, package);
    if (!found)
        return false;
    spec = *found;
    return true;
}

namespace {

// Pads to eight digits and keeps the low 32 bits, so the length is the same where unsigned long
// has 64 bits.
std::string Hex(unsigned long v)
{
    char b[20];
    std::snprintf(b, sizeof b, "%08lx", v & 0xffffffffu);
    return b;
}

// The 32-bit FNV-1a hash: each byte is mixed in by XOR before the multiplication, and the mask
// after each step gives the same result whether unsigned long has 32 or 64 bits. Block names its
// procedure by it, so the same text must give the same number every time.
unsigned long Fnv(const std::string& s)
{
    unsigned long h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h = (h * 16777619u) & 0xffffffffu;
    }
    return h;
}

// An argument's type as ALL_ARGUMENTS shows it: DATA_TYPE, PLS_TYPE, and
// for a declared type where it is declared (TYPE_OWNER, TYPE_NAME and, for
// a package's type, TYPE_SUBNAME). `type_ref` names the column of a %TYPE,
// which the server looks up.
struct ArgumentKind {
    // Empty fields are sent as null. A type left to the server has type_owner and type_name but no
    // data_type. All six stay empty for a subtype whose base has no name here, and for a
    // three-part name that no known package declares.
    std::string data_type, pls_type, type_owner, type_name, type_subname, type_ref;
};

// The kind of a type a package declares, "" when it declares no such type.
std::string DeclaredTypeKind(const PackageSpec& spec, const std::string& name)
{
    auto it = spec.types.find(name);
    if (it == spec.types.end())
        return "";
    // The order of the tests decides the kind: a name with an associative key is a PL/SQL TABLE
    // even if it also has an element type, and a collection is a VARRAY only when it has a limit.
    // The text of the mapped type is read only after both collection tests have failed.
    if (spec.assoc_keys.count(name))
        return "PL/SQL TABLE";
    if (spec.elements.count(name))
        return spec.limits.count(name) ? "VARRAY" : "TABLE";
    if (it->second == "refcursor")
        return "REF CURSOR";
    // A record type is a composite type of the unit's own ("OWNER"."PKG.T").
    if (!it->second.empty() && it->second[0] == '"')
        return "PL/SQL RECORD";
    // A subtype: its base type's name.
    const std::string& base = it->second;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // numeric(10,2) starts with numeric and gives NUMBER.
    auto starts = [&](const char* p) { return base.rfind(p, 0) == 0; };
    if (starts("numeric"))
        return "NUMBER";
    if (starts("character varying") || starts("varchar") || starts("text"))
        return "VARCHAR2";
    if (starts("boolean"))
        return "PL/SQL BOOLEAN";
    // Oracle's DATE has whole seconds, so timestamp(0) counts as one. A timestamp(6) passes none
    // of these tests and ends as SUBTYPE.
    if (starts("timestamp(0)") || base.find("date") != std::string::npos)
        return "DATE";
    if (starts("integer"))
        return "PL/SQL PLS INTEGER";
    // Says that the name is declared but has no kind to show. An empty string here would send
    // ArgumentType on to look for a type of the schema with that name.
    return "SUBTYPE";
}

ArgumentKind ArgumentType(const std::string& oracle, const std::string& owner, const std::string& unit,
                          const PackageSpec* own)
{
    ArgumentKind a;
    // The type's words without their lengths and precisions, which the text
    // has squeezed together: TIMESTAMP(6)WITHTIMEZONE, INTERVALDAY(3)TOSECOND.
    std::string base;
    // Characters inside parentheses are dropped together with the parentheses:
    // TIMESTAMP(6)WITHTIMEZONE becomes TIMESTAMPWITHTIMEZONE, and VARCHAR2(10) becomes VARCHAR2.
    // The depth is unsigned, so the test for a depth above zero keeps a stray closing parenthesis
    // from wrapping it round.
    for (size_t i = 0, depth = 0; i < oracle.size(); ++i) {
        if (oracle[i] == '(')
            ++depth;
        else if (oracle[i] == ')' && depth > 0)
            --depth;
        else if (depth == 0)
            base += oracle[i];
    }
    // Each key gives DATA_TYPE first and PLS_TYPE second; INTEGER, for one, shows as NUMBER in the
    // first and INTEGER in the second. Keys must be in upper case and without spaces, because the
    // lookup uses the squeezed text.
    static const std::map<std::string, std::pair<std::string, std::string>> known = {
        {"NUMBER", {"NUMBER", "NUMBER"}},
        {"INTEGER", {"NUMBER", "INTEGER"}},
        {"INT", {"NUMBER", "INTEGER"}},
        {"PLS_INTEGER", {"PL/SQL PLS INTEGER", "PLS_INTEGER"}},
        {"BINARY_INTEGER", {"BINARY_INTEGER", "BINARY_INTEGER"}},
        {"VARCHAR2", {"VARCHAR2", "VARCHAR2"}},
        {"VARCHAR", {"VARCHAR2", "VARCHAR2"}},
        {"STRING", {"VARCHAR2", "VARCHAR2"}},
        {"CHAR", {"CHAR", "CHAR"}},
        {"DATE", {"DATE", "DATE"}},
        {"TIMESTAMP", {"TIMESTAMP", "TIMESTAMP"}},
        {"CLOB", {"CLOB", "CLOB"}},
        {"BLOB", {"BLOB", "BLOB"}},
        {"BOOLEAN", {"PL/SQL BOOLEAN", "BOOLEAN"}},
        {"SYS_REFCURSOR", {"REF CURSOR", "REF CURSOR"}},
        {"BINARY_DOUBLE", {"BINARY_DOUBLE", "BINARY_DOUBLE"}},
        {"BINARY_FLOAT", {"BINARY_FLOAT", "BINARY_FLOAT"}},
        {"FLOAT", {"FLOAT", "FLOAT"}},
        {"RAW", {"RAW", "RAW"}},
        {"NCHAR", {"NCHAR", "NCHAR"}},
        {"NVARCHAR2", {"NVARCHAR2", "NVARCHAR2"}},
        {"NCLOB", {"NCLOB", "NCLOB"}},
        {"TIMESTAMPWITHTIMEZONE", {"TIMESTAMP WITH TIME ZONE", "TIMESTAMP WITH TIME ZONE"}},
        {"TIMESTAMPWITHLOCALTIMEZONE", {"TIMESTAMP WITH LOCAL TIME ZONE", "TIMESTAMP WITH LOCAL TIME ZONE"}},
        {"INTERVALDAYTOSECOND", {"INTERVAL DAY TO SECOND", "INTERVAL DAY TO SECOND"}},
        {"INTERVALYEARTOMONTH", {"INTERVAL YEAR TO MONTH", "INTERVAL YEAR TO MONTH"}}};
    auto it = known.find(base);
    if (it != known.end()) {
        a.data_type = it->second.first;
        a.pls_type = it->second.second;
        return a;
    }
    auto ends_with = [&](const std::string& tail) {
        // The text must be longer than the tail, which keeps the subtraction from wrapping and
        // leaves a bare %TYPE with no name before it unmatched.
        return base.size() > tail.size() && base.compare(base.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (ends_with("%ROWTYPE")) {
        a.data_type = "PL/SQL RECORD";
        return a;
    }
    if (ends_with("%TYPE")) {
        // Cuts the five characters of %TYPE, so EMP.SAL%TYPE leaves EMP.SAL for the column check
        // in the package branch of TranslateUnit.
        a.type_ref = base.substr(0, base.size() - 5);
        return a;
    }
    // A declared type: [owner.][package.]name.
    std::vector<std::string> parts;
    // For the last part `dot` is npos and the length comes out huge, which substr cuts to the end
    // of the text. APP.PKG.T gives three parts, and a name without a dot gives one.
    for (size_t from = 0;;) {
        size_t dot = base.find('.', from);
        parts.push_back(base.substr(from, dot - from));
        if (dot == std::string::npos)
            break;
        from = dot + 1;
    }
    const std::string& name = parts.back();
    PackageSpec other;
    // True means the name is settled, even if no field was filled in (the SUBTYPE case), and the
    // caller returns at once. False lets the next reading be tried.
    auto in_package = [&](const std::string& pkg_owner, const std::string& pkg) {
        const PackageSpec* spec = nullptr;
        if (pkg_owner == owner && pkg == unit && own)
            spec = own;
        else if (FindSpec(pkg_owner, pkg, other))
            spec = &other;
        std::string kind = spec ? DeclaredTypeKind(*spec, name) : "";
        if (kind.empty())
            return false;
        if (kind == "SUBTYPE")
            return true;  // a base type ALL_ARGUMENTS has no name for here
        a.data_type = kind;
        // Only these three kinds have the same name in both columns. For the others pls_type stays
        // empty and is sent as null.
        a.pls_type = kind == "NUMBER" || kind == "VARCHAR2" || kind == "DATE" ? kind : "";
        if (kind == "NUMBER" || kind == "VARCHAR2" || kind == "DATE" || kind == "PL/SQL BOOLEAN" ||
            kind == "PL/SQL PLS INTEGER")
            return true;  // a subtype shows as its base type
        a.type_owner = pkg_owner;
        a.type_name = pkg;
        a.type_subname = name;
        return true;
    };
    if (parts.size() == 1 && own && in_package(owner, unit))
        return a;
    // A.B is first read as type B of package A in this schema. Only when that package declares no
    // such type is it taken below for type B of schema A.
    if (parts.size() == 2 && in_package(owner, parts[0]))
        return a;
    if (parts.size() == 3 && in_package(parts[0], parts[1]))
        return a;
    if (parts.size() <= 2) {
        // A type of the schema's (OBJECT, TABLE, VARRAY): the server knows which.
        a.type_owner = parts.size() == 2 ? parts[0] : owner;
        a.type_name = name;
    }
    return a;
}

// `json` is an array still being written: the caller has put in the opening bracket and adds the
// closing one after the last call. A length above 1 therefore means that a row is already there
// and a comma is due.
void AddArguments(std::string& json, const RoutineInfo& r, const std::string& owner, const std::string& package,
                  int subprogram, const std::string& overload, const PackageSpec* own = nullptr)
{
    int sequence = 0;
    // The sequence goes up with each row written, apart from the position. A function with two
    // parameters gives positions 0, 1 and 2 with sequences 1, 2 and 3; a procedure with two gives
    // positions 1 and 2 with sequences 1 and 2.
    auto row = [&](int position, const std::string& name, const std::string& oracle, const std::string& in_out,
                   bool defaulted) {
        ArgumentKind a = ArgumentType(oracle, owner, package, own);
        json += std::string(json.size() > 1 ? "," : "") + "{\"object_name\":" + Json(r.name) +
                ",\"package_name\":" + JsonOrNull(package) + ",\"subprogram_id\":" + std::to_string(subprogram) +
                ",\"overload\":" + JsonOrNull(overload) + ",\"position\":" + std::to_string(position) +
                ",\"sequence\":" + std::to_string(++sequence) + ",\"data_level\":0,\"argument_name\":" +
                JsonOrNull(name) + ",\"data_type\":" + JsonOrNull(a.data_type) + ",\"in_out\":" + Json(in_out) +
                ",\"defaulted\":" + Json(defaulted ? "Y" : "N") + ",\"pls_type\":" + JsonOrNull(a.pls_type) +
                ",\"type_owner\":" + JsonOrNull(a.type_owner) + ",\"type_name\":" + JsonOrNull(a.type_name) +
                ",\"type_subname\":" + JsonOrNull(a.type_subname) +
                // The server looks up what t.c%TYPE and t%ROWTYPE stand for.
                (oracle.find('%') != std::string::npos ? ",\"type_ref\":" + Json(oracle) : std::string()) + "}";
    };
    // A function's result goes first, at position 0 and with no name, which is how ALL_ARGUMENTS
    // tells it from a parameter.
    if (r.function)
        row(0, "", r.return_oracle, "OUT", false);
    if (!r.function && r.params.empty() && !package.empty()) {
        // A package's procedure without arguments: a row of sequence 0 keeps
        // it in ALL_PROCEDURES (ALL_ARGUMENTS leaves it out).
        json += std::string(json.size() > 1 ? "," : "") + "{\"object_name\":" + Json(r.name) +
                ",\"package_name\":" + Json(package) + ",\"subprogram_id\":" + std::to_string(subprogram) +
                ",\"overload\":" + JsonOrNull(overload) + ",\"position\":1,\"sequence\":0}";
    }
    for (size_t k = 0; k < r.params.size(); ++k)
        row(static_cast<int>(k) + 1, r.params[k].name, r.params[k].oracle, r.params[k].mode, r.params[k].defaulted);
}

// Only the warnings come from the session; the other settings are fixed text. CompileCall casts
// the result to jsonb, so it must stay one valid object.
std::string Settings(const SessionState& session)
{
    return "{\"plsql_debug\":false,\"plsql_optimize_level\":2,\"plsql_code_type\":\"INTERPRETED\","
           "\"plsql_warnings\":" + Json(session.plsql_warnings) + ",\"nls_length_semantics\":\"BYTE\"}";
}

// Getter and setter of each package variable, over the session's package
// state (which no rollback takes back).
void StateRoutines(const std::string& owner, const std::string& package, const std::map<std::string, std::string>& vars,
                   const std::map<std::string, std::string>& ranges, std::vector<std::string>& ddl)
{
    // Getter and setter both run the initialiser before they touch the state. Without that call in
    // the setter, an initialisation that came later could write over the value just set.
    std::string init = MemberName(owner, package, "$INIT");
    for (const auto& [name, type] : vars) {
        std::string key = SqlLiteral(StateKey(owner, package, name));
        // A routine's signature and a cast name a table's row type by the
        // table's name (t%ROWTYPE stands in declarations only).
        const std::string rowtype = "%ROWTYPE";
        // Cuts the eight characters of %ROWTYPE, so a variable of type EMP%ROWTYPE is passed and
        // returned as EMP. Other types are used as they are.
        std::string row = type.size() > rowtype.size() &&
                                  type.compare(type.size() - rowtype.size(), rowtype.size(), rowtype) == 0
                              ? type.substr(0, type.size() - rowtype.size())
                              : type;
        // The state is kept as text: the setter stores x::text and the getter casts the text back
        // to the variable's type.
        ddl.push_back(RoutineDdl("FUNCTION", MemberName(owner, package, name), "", row,
                                 "BEGIN PERFORM " + init + "(); RETURN \"SYS\".plsql$state_get(" + key + ")::" +
                                     row + "; END"));
        // The assignment to a variable of the declared type checks its
        // length, precision and scale, which a parameter's type does not,
        // and an integer subtype's range (a NOT NULL one takes the value
        // where it is declared).
        auto range = ranges.find(name);
        const std::string x = range == ranges.end() ? type : range->second;
        // PL/pgSQL does not accept a NOT NULL variable without a default, so the value cannot wait
        // for the BEGIN. A plain type gives DECLARE x numeric(4,2); BEGIN x := v; and a NOT NULL
        // one gives DECLARE x T NOT NULL := v; BEGIN. Either way a value that does not fit raises
        // its error before the state is changed.
        const bool not_null = x.find(" NOT NULL") != std::string::npos;
        ddl.push_back(RoutineDdl("FUNCTION", MemberName(owner, package, name + "$SET"), "v " + row, "void",
                                 "DECLARE x " + x + (not_null ? " := v; BEGIN" : "; BEGIN x := v;") + " PERFORM " + init +
                                     "(); PERFORM \"SYS\".plsql$state_set(" + key + ", x::text); END"));
    }
}

// The package's lazy initialiser (plsql_package_state.h). A serially
// reusable package starts afresh with every call of the client's (its
// server statement): its variables are emptied first.
std::string InitRoutine(const std::string& owner, const std::string& package, Instantiation kind,
                        const std::map<std::string, std::string>* serially_reusable = nullptr)
{
    std::string reset;
    // Each variable's stored text is set to NULL, so only the names in the map are used. With a
    // null pointer nothing is emptied and the initialiser gets an empty reset.
    if (serially_reusable)
        for (const auto& var : *serially_reusable)
            reset += " PERFORM \"SYS\".plsql$state_set(" + SqlLiteral(StateKey(owner, package, var.first)) + ", NULL);";
    return RoutineDdl("FUNCTION", MemberName(owner, package, "$INIT"), "", "void",
                      InstantiationBody(owner, package, kind, reset));
}

struct UnitHeader {
    int kw = -1;         // the unit keyword (PROCEDURE, PACKAGE, ...)
    std::string type;    // p_type
    std::string owner, name;
    int after_name = -1;  // first token after the name
    // Set by OR REPLACE after CREATE, and passed on as the last argument of the compile call.
    bool replace = false;
};

// Reads the heading up to the unit's name; `s` holds the indexes of the significant tokens in `t`.
// The second token is read without a size test, so callers must pass at least that many; both make
// sure of three. False means the statement is no PL/SQL unit and belongs to another translator.
bool ParseCreate(const Toks& t, const std::vector<int>& s, const SessionState& session, UnitHeader& h)
{
    size_t k = 1;
    if (Is(t, s[k], "OR") && k + 1 < s.size() && Is(t, s[k + 1], "REPLACE")) {
        h.replace = true;
        k += 2;
    }
    while (k < s.size() && (Is(t, s[k], "EDITIONABLE") || Is(t, s[k], "NONEDITIONABLE")))
        ++k;
    if (k + 1 >= s.size())
        return false;
    h.kw = s[k];
    std::string w = Upper(t[s[k]].text);
    if ((w == "PACKAGE" || w == "TYPE") && Is(t, s[k + 1], "BODY")) {
        h.type = w + " BODY";
        ++k;
    } else if (w == "TYPE") {
        // An object type with methods is a unit; other types are the SQL side's.
        // So is a subtype, which the compile refuses.
        bool methods = false;
        // MEMBER, STATIC and CONSTRUCTOR are looked for in the whole statement, UNDER only up to
        // four tokens past TYPE. That just reaches it in TYPE APP.T UNDER, where the name takes
        // three tokens, while an attribute called UNDER further on does not count.
        for (size_t q = k; q < s.size() && !methods; ++q)
            methods = Is(t, s[q], "MEMBER") || Is(t, s[q], "STATIC") || Is(t, s[q], "CONSTRUCTOR") ||
                      (q <= k + 4 && Is(t, s[q], "UNDER"));
        if (!methods)
            return false;
        h.type = w;
    } else if (w == "PROCEDURE" || w == "FUNCTION" || w == "PACKAGE" || w == "TRIGGER") {
        h.type = w;
    } else {
        return false;
    }
    ++k;
    // The session's user owns the unit unless a dot follows the first name, in which case that
    // name was the owner: APP.P gives owner APP and name P.
    h.owner = Upper(session.user);
    h.name = NameOf(t[s[k]]);
    if (k + 2 < s.size() && t[s[k + 1]].k == K::Dot) {
        h.owner = h.name;
        h.name = NameOf(t[s[k + 2]]);
        k += 2;
    }
    // When nothing follows the name this is one past the last token, so the loops that start from
    // it and test against the size stop at once.
    h.after_name = k + 1 < s.size() ? s[k + 1] : static_cast<int>(t.size());
    return true;
}

// `from` is where the unit's keyword starts, so CREATE OR REPLACE is not part of the stored
// source, as in Oracle's ALL_SOURCE. The cast to unsigned char is needed because isspace is
// undefined for negative values.
std::string SourceText(const std::string& sql, int from)
{
    std::string src = sql.substr(from);
    while (!src.empty() && std::isspace(static_cast<unsigned char>(src.back())))
        src.pop_back();
    return src;
}

// An empty list still gives [], which the callers can cast to jsonb or place in an object as it
// is.
std::string ErrorsJson(const std::vector<SyntaxError>& errors)
{
    std::string errs = "[";
    for (const auto& e : errors)
        errs += std::string(errs.size() > 1 ? "," : "") + "{\"line\":" + std::to_string(e.line) + ",\"position\":" +
                std::to_string(e.column) + ",\"text\":" + Json(e.text) + ",\"attribute\":\"ERROR\",\"message_number\":" +
                std::to_string(e.number) + "}";
    return errs + "]";
}

// The unit's DDL is sent only when there are no errors, or only ones that left single statements
// or declarations out. With other errors stand_in goes instead, which is empty except for
// triggers. Source, errors and arguments are sent in both cases. A trigger's placement is merged
// into the settings with the jsonb operator ||, so its keys arrive in the same argument.
std::string CompileCall(const UnitHeader& h, const std::string& source, const std::vector<std::string>& ddl,
                        const std::vector<SyntaxError>& errors, const std::string& arguments,
                        const SessionState& session, const std::string& placement,
                        const std::vector<std::string>& stand_in = {})
{
    std::string errs = ErrorsJson(errors);
    return "SELECT \"SYS\".\"PLSQL$COMPILE\"(" + SqlLiteral(h.owner) + ", " + SqlLiteral(h.name) + ", " +
           SqlLiteral(h.type) + ", " + SqlLiteral(source) + ", " +
           ArrayLiteral(errors.empty() || StatementsIgnoredOnly(errors) ? ddl : stand_in) + ", " +
           SqlLiteral(errs) + "::jsonb, " +
           SqlLiteral(arguments) + "::jsonb, " + SqlLiteral(Settings(session)) + "::jsonb" +
           (placement.empty() ? "" : " || " + SqlLiteral(placement) + "::jsonb") + ", " +
           (h.replace ? "true" : "false") + ")";
}

// CREATE TRIGGER header: the server's CREATE TRIGGER clauses, and where the
// body starts.
int TriggerHeader(const Toks& t, int i, const UnitHeader& h, SessionState& session, std::string& clauses,
                  bool& row, std::string& table, std::string& when, std::map<std::string, std::string>& aliases,
                  bool& disabled, std::vector<std::string>& follows)
{
    // Returns the index of DECLARE, BEGIN or COMPOUND, the token count if none of them is met, or
    // -1 when no ON follows the events. `clauses` is written in the server's form, for example
    // AFTER INSERT OR DELETE ON "APP"."EMP" FOR EACH ROW.
    int n = static_cast<int>(t.size());
    std::string timing, events;
    auto next = [&](int k) { return NextSig(t, k); };
    if (Is(t, i, "BEFORE") || Is(t, i, "AFTER")) {
        timing = Upper(t[i].text);
        i = next(i);
    } else if (Is(t, i, "INSTEAD") && Is(t, next(i), "OF")) {
        timing = "INSTEAD OF";
        i = next(next(i));
    } else if (Is(t, i, "FOR")) {
        timing = "FOR";  // a compound trigger: its sections say when
        i = next(i);
    }
    // Events and the ORs between them are copied in the order written. UPDATE OF SAL, JOB OR
    // DELETE becomes UPDATE OF "SAL", "JOB" OR DELETE: the column list stops at OR or ON, which is
    // left for this loop or for the test after it.
    while (i < n && (Is(t, i, "INSERT") || Is(t, i, "UPDATE") || Is(t, i, "DELETE") || Is(t, i, "OR"))) {
        if (Is(t, i, "OR")) {
            events += " OR ";
            i = next(i);
            continue;
        }
        events += Upper(t[i].text);
        bool update = Is(t, i, "UPDATE");
        i = next(i);
        if (update && Is(t, i, "OF")) {
            events += " OF ";
            i = next(i);
            bool first = true;
            while (i < n && (t[i].k == K::Ident || t[i].k == K::QIdent) && !Is(t, i, "OR") && !Is(t, i, "ON")) {
                events += (first ? "" : ", ") + QuotedName(NameOf(t[i]));
                first = false;
                i = next(i);
                if (i < n && t[i].k == K::Comma)
                    i = next(i);
            }
        }
    }
    if (!Is(t, i, "ON"))
        return -1;
    i = next(i);
    // A table without an owner is taken from the trigger's schema, not from the session's user:
    // for trigger APP.T the words ON EMP mean APP.EMP.
    std::string towner = h.owner, tname = NameOf(t[i]);
    if (next(i) < n && t[next(i)].k == K::Dot) {
        towner = tname;
        i = next(next(i));
        tname = NameOf(t[i]);
    }
    table = QuotedName(towner) + "." + QuotedName(tname);
    i = next(i);
    while (i < n && !Is(t, i, "DECLARE") && !Is(t, i, "BEGIN") && !Is(t, i, "COMPOUND")) {
        if (Is(t, i, "FOR") && Is(t, next(i), "EACH") && Is(t, next(next(i)), "ROW")) {
            row = true;
            i = next(next(next(i)));
            continue;
        }
        if (Is(t, i, "WHEN") && next(i) < n && t[next(i)].k == K::LParen) {
            int open = next(i);
            int close = Match(t, open);
            // The condition is copied token by token, parentheses included. NEW and OLD, or the
            // names given to them, become the quoted row names, but only right before a dot, so a
            // column called NEW is left alone. With NEW AS N, the text N.SAL > 0 reads "new".SAL >
            // 0. The alias is known here only if REFERENCING has already been read.
            Toks cond;
            for (int k = open; k <= close && k < n; ++k) {
                std::string which = (t[k].k == K::Ident && aliases.count(NameOf(t[k]))) ? aliases[NameOf(t[k])]
                                                                                          : Upper(t[k].text);
                if ((which == "NEW" || which == "OLD") && t[k].k == K::Ident && k + 1 < n &&
                    t[NextSig(t, k)].k == K::Dot)
                    cond.push_back(Raw(which == "NEW" ? "\"new\"" : "\"old\"", t[k].pos));
                else
                    cond.push_back(t[k]);
            }
            // Tested in the function: the server's WHEN cannot name NEW in
            // a DELETE trigger, Oracle's can (it is null there).
            when = TranslateExpression(cond);
            i = next(close);
            continue;
        }
        if (Is(t, i, "REFERENCING")) {
            // REFERENCING NEW AS n OLD AS o: the body names the rows :n, :o.
            i = next(i);
            while (i < n && (Is(t, i, "NEW") || Is(t, i, "OLD") || Is(t, i, "PARENT"))) {
                std::string which = Upper(t[i].text);
                int a = next(i);
                if (Is(t, a, "AS"))
                    a = next(a);
                // The key is the name the body uses and the value is NEW or OLD, so REFERENCING
                // NEW AS N files N under NEW. PARENT's name is read past without being kept.
                if (which != "PARENT")
                    aliases[NameOf(t[a])] = which;
                i = next(a);
            }
            continue;
        }
        if (Is(t, i, "FOLLOWS")) {
            // FOLLOWS [owner.]t1, [owner.]t2: the triggers it fires after.
            do {
                // `i` stands on FOLLOWS in the first round and on a comma in later ones, so each
                // round first steps over it. An owner before a dot is dropped and only the
                // trigger's name is kept.
                i = next(i);
                if (i < n && next(i) < n && t[next(i)].k == K::Dot)
                    i = next(next(i));
                if (i < n && (t[i].k == K::Ident || t[i].k == K::QIdent))
                    follows.push_back(NameOf(t[i]));
                i = next(i);
            } while (i < n && t[i].k == K::Comma);
            continue;
        }
        if (Is(t, i, "DISABLE"))
            disabled = true;
        else if (Is(t, i, "ENABLE"))
            disabled = false;
        i = next(i);  // FOLLOWS, ...
    }
    (void)session;
    // A compound trigger's clauses hold neither timing nor level, as each section brings its own.
    // Code that uses them for a trigger has to add both.
    if (timing == "FOR") {
        clauses = events + " ON " + table;
        return i;
    }
    clauses = timing + " " + events + " ON " + table + (row || timing == "INSTEAD OF" ? " FOR EACH ROW" : " FOR EACH STATEMENT");
    // PostgreSQL has INSTEAD OF triggers only at row level, so the clause says FOR EACH ROW even
    // where the user left it out, and `row` must agree with it for the caller.
    if (timing == "INSTEAD OF")
        row = true;
    return i;
}

// What the translation of a unit's CREATE hands to the server's compile.
struct UnitParts {
    UnitHeader h;
    std::string source;
    std::string placement;  // where a trigger's block starts in its source
    std::string args;       // ALL_ARGUMENTS rows, as JSON
    // Statements in the order they must run, such as a function before the trigger that calls it.
    // Emptied when the translation is aborted.
    std::vector<std::string> ddl;
    // What stands in for a trigger whose block has syntax errors: it is on
    // its table, and the server's compile makes it fail as Oracle's does.
    std::vector<std::string> stand_in;
    std::vector<SyntaxError> errors;
    // Zero when there is none. CreateUnit knows 4082, 4084, 4085 and 25000 and sends a failing
    // call for them in place of the compile.
    int refusal = 0;  // an ORA- error that refuses the CREATE itself
};

// Before trigger function `fn` goes on `table`: its triggers on any other
// table go (CREATE OR REPLACE moved the trigger).
std::string TriggerMoved(const std::string& fn, const std::string& table)
{
    return "SELECT \"SYS\".plsql$trigger_moved(" + SqlLiteral(fn + "()") + ", " + SqlLiteral(table) + ")";
}

// A trigger named `name` with the server's `clauses` (timing, events, table,
// level) that does nothing yet: the compile that finds the unit's errors
// gives its function the body that raises ORA-04098.
std::vector<std::string> TriggerStandIn(const std::string& name, const std::string& clauses, const std::string& table,
                                        const std::string& fn, bool disabled)
{
    std::vector<std::string> ddl = {
        "SELECT \"SYS\".plsql$after_row_reset(" + SqlLiteral(fn + "()") + ")", TriggerMoved(fn, table),
        RoutineDdl("FUNCTION", fn, "", "trigger", "BEGIN RETURN NULL; END"),
        "CREATE OR REPLACE TRIGGER " + QuotedName(name) + " " + clauses + " EXECUTE FUNCTION " + fn + "()"};
    if (disabled) {
        // The switch is set only around the ALTER TABLE. The last argument, true, ties it to the
        // transaction, so it does not outlive a rollback; it is cleared right after because later
        // statements of the same transaction must not run under it.
        ddl.push_back("SELECT pg_catalog.set_config('vz_plsql.trigger_switch', 'on', true)");
        ddl.push_back("ALTER TABLE " + table + " DISABLE TRIGGER " + QuotedName(name));
        ddl.push_back("SELECT pg_catalog.set_config('vz_plsql.trigger_switch', '', true)");
    }
    return ddl;
}

// Whether a unit's heading (from the token after its name to its IS or AS)
// says AUTHID CURRENT_USER.
bool InvokerRightsHeader(const Toks& t, int from)
{
    const int n = static_cast<int>(t.size());
    // Parameter lists are skipped whole, so words inside the parentheses neither end the search
    // nor count as the clause. The first AUTHID decides: AUTHID DEFINER gives false, as does a
    // heading without the clause.
    for (int k = from; k >= 0 && k < n && !Is(t, k, "IS") && !Is(t, k, "AS"); k = NextSig(t, k)) {
        if (t[k].k == K::LParen) {
            k = Match(t, k);
            continue;
        }
        if (Is(t, k, "AUTHID"))
            return Is(t, NextSig(t, k), "CURRENT_USER");
    }
    return false;
}

// False means only that the statement is no unit. A unit with syntax errors still returns true,
// with the errors in `parts` for the caller to test. A `name` that is not empty replaces the one
// in the text; RecompileUnit passes its own that way.
bool TranslateUnit(const Toks& written, const std::vector<int>& s, const std::string& sql, SessionState& session,
                   UnitParts& parts, const std::string& name = "")
{
    UnitHeader& h = parts.h;
    if (!ParseCreate(written, s, session, h))
        return false;
    // The header's token indexes were taken from `written` and are used on this list from here on,
    // so dropping the owner's prefix must not shift the tokens they point to.
    const Toks t = WithoutOwnPrefix(written, h.owner);
    if (!name.empty())
        h.name = name;
    UnitContext ctx;
    ctx.owner = h.owner;
    ctx.unit = h.name;
    ctx.schema = QuotedName(h.owner);
    // Line numbers count from the unit's keyword, where the stored source starts too. The trigger
    // branch moves this to the block later.
    ctx.base_offset = t[h.kw].pos;
    if (h.type == "PACKAGE BODY" || h.type == "TYPE BODY") {
        // A body has no AUTHID clause of its own and takes the rights from its specification. When
        // none is found it runs with the definer's.
        PackageSpec declared;
        ctx.invoker = FindSpec(h.owner, h.name, declared) && declared.invoker;
    } else if (h.type != "TRIGGER") {
        ctx.invoker = InvokerRightsHeader(t, h.after_name);
    }
    parts.source = SourceText(sql, t[h.kw].pos);
    // What is reported in the end is the error list of this translator. Branches that work with
    // another one must copy its errors here before they throw Abort again, or those errors would
    // be lost.
    BodyTranslator bt(t, sql, session, ctx);
    std::string& args = parts.args;
    args = "[";
    std::vector<std::string>& ddl = parts.ddl;
    std::string& placement = parts.placement;
    auto after_is = [&](int k) {
        while (k < static_cast<int>(t.size()) && !Is(t, k, "IS") && !Is(t, k, "AS"))
            k = NextSig(t, k);
        return NextSig(t, k);
    };
    try {
        if (h.type == "PROCEDURE" || h.type == "FUNCTION") {
            RoutineInfo ri;
            // Routine returns the place after the unit, and whatever still stands there is refused
            // as text after the END. A standalone unit is subprogram 1 with an empty package name.
            bt.TextAfterUnit(bt.Routine(h.kw, QuotedName(h.owner) + "." + QuotedName(h.name), &ri));
            AddArguments(args, ri, h.owner, "", 1, "");
            ddl = bt.ddl;
            // SQL elsewhere calls a function by its bare name; callers hand
            // its OUT values back beside the result, and convert arguments
            // to the parameters' types.
            PackageSpec spec;
            if (ri.function) {
                spec.functions.insert(h.name);
                // Its heading tells callers' compile checks what it returns.
                spec.members.push_back({h.name, HeaderOf(ri), 0, 0});
            }
            if (ri.function && HasOutParams(ri))
                spec.out_functions[h.name] = ri.params;
            spec.signatures[h.name].push_back(ri.params);
            RememberSpec(h.owner, h.name, spec);
            ddl.push_back(StoreSpecStatement(h.owner, h.name, h.type, spec));
            // Other schemas call it as owner.name(...).
            ddl.push_back("SELECT \"SYS\".plsql$schema_route(" + SqlLiteral(h.owner) + ", " + SqlLiteral(h.name) + ")");
        } else if (h.type == "PACKAGE") {
            ctx.package = h.name;
            // Made after ctx.package is set, so that it works in the package's context. Its errors
            // and DDL have to be carried over by hand, on the normal path and on Abort.
            BodyTranslator spec_bt(t, sql, session, ctx);
            PackageSpec spec;
            try {
                int end = spec_bt.PackageSpecification(after_is(h.after_name), spec);
                spec_bt.MissingFinalSemicolon(end);
                spec_bt.TextAfterEnd(end);
            } catch (const Abort&) {
                bt.errors = spec_bt.errors;
                throw;
            }
            bt.errors = spec_bt.errors;
            // Declarations Oracle ignores leave the others to be made, so
            // that the server lists a type nothing declares beside them.
            if (!bt.errors.empty() && !StatementsIgnoredOnly(bt.errors))
                throw Abort{};
            ddl = spec_bt.ddl;
            // Getters and setters may be created before the initialiser they call: PL/pgSQL looks
            // up the functions in a body when it runs, not when it is created.
            StateRoutines(h.owner, h.name, spec.variables, spec.ranges, ddl);
            bool serially_reusable = false;
            for (int k = after_is(h.after_name); k < static_cast<int>(t.size()); k = NextSig(t, k))
                serially_reusable = serially_reusable || (Is(t, k, "PRAGMA") && Is(t, NextSig(t, k), "SERIALLY_REUSABLE"));
            // SERIALLY_REUSABLE wins over package state: such a package also has variables, but
            // they are emptied anew, which is why only this kind passes them to InitRoutine.
            Instantiation kind = serially_reusable        ? Instantiation::SeriallyReusable
                                 : spec_bt.package_state ? Instantiation::Stateful
                                                         : Instantiation::Stateless;
            ddl.push_back(InitRoutine(h.owner, h.name, kind, serially_reusable ? &spec.variables : nullptr));
            spec.invoker = ctx.invoker;
            RememberSpec(h.owner, h.name, spec);
            ddl.push_back(StoreSpecStatement(h.owner, h.name, h.type, spec));
            // Declared subprograms, for ALL_ARGUMENTS; overloads are numbered.
            std::vector<RoutineInfo> declared;
            for (int k = after_is(h.after_name); k < static_cast<int>(t.size()); k = NextSig(t, k)) {
                if (t[k].k == K::LParen) {
                    k = Match(t, k);
                    continue;
                }
                if (Is(t, k, "PROCEDURE") || Is(t, k, "FUNCTION")) {
                    // The declaration is read a second time, just for its name and parameters. A
                    // translator of its own takes the errors and DDL of that reading, under the
                    // dummy name x, and is thrown away, so nothing is listed or created twice.
                    BodyTranslator decl(t, sql, session, ctx);
                    declared.emplace_back();
                    decl.Routine(k, "x", &declared.back());
                }
            }
            // Names are counted first, because a number is given only to those declared more than
            // once. Declaring P, Q, P gives the overloads 1, none and 2, while the subprogram
            // numbers are 1, 2 and 3.
            std::map<std::string, int> count, seen;
            for (const auto& r : declared)
                ++count[r.name];
            std::set<std::string> subtypes;  // the specification's own
            for (int k = after_is(h.after_name); k < static_cast<int>(t.size()); k = NextSig(t, k))
                if (Is(t, k, "SUBTYPE") && NextSig(t, k) < static_cast<int>(t.size()))
                    subtypes.insert(NameOf(t[NextSig(t, k)]));
            for (size_t k = 0; k < declared.size(); ++k) {
                const auto& r = declared[k];
                std::string overload = count[r.name] > 1 ? std::to_string(++seen[r.name]) : "";
                AddArguments(args, r, h.owner, h.name, static_cast<int>(k) + 1, overload, &spec);
                // The specification makes no routine: a type its parameters
                // name must still be there (else PLS-00201).
                std::vector<Param> typed = r.params;
                if (r.function) {
                    // A function's result type likewise (its declaration is ignored).
                    typed.emplace_back();
                    typed.back().oracle = r.return_oracle;
                    typed.back().server = r.return_server;
                }
                for (const Param& param : typed) {
                    // A name with type_name set but neither data_type nor type_subname is one that
                    // ArgumentType leaves to the server. Casting the type's text to regtype makes
                    // PostgreSQL raise an error if there is no such type. The specification's own
                    // subtypes are kept out, as no server type bears their names.
                    ArgumentKind a = ArgumentType(param.oracle, h.owner, h.name, &spec);
                    if (a.data_type.empty() && a.type_subname.empty() && !a.type_name.empty() &&
                        !subtypes.count(param.oracle) && param.oracle.find('.') == std::string::npos)
                        ddl.push_back("SELECT " + SqlLiteral(param.server) + "::regtype");
                    // t.c%TYPE: the column must be there, as a routine's
                    // parameter would need it.
                    size_t dot = a.type_ref.find('.');
                    // Only a reference with exactly one dot is checked, such as EMP.SAL. If no
                    // table of that name is found, to_regclass gives null and the statement
                    // passes, so a package variable written PKG.V does not fail here. A dropped
                    // column stays in pg_attribute, hence the test of attisdropped.
                    if (dot != std::string::npos && a.type_ref.find('.', dot + 1) == std::string::npos) {
                        std::string table = QuotedName(a.type_ref.substr(0, dot)), column = a.type_ref.substr(dot + 1);
                        ddl.push_back("DO $c$ BEGIN IF pg_catalog.to_regclass(" + SqlLiteral(table) +
                                      ") IS NOT NULL AND NOT EXISTS (SELECT FROM pg_catalog.pg_attribute WHERE attrelid = "
                                      "pg_catalog.to_regclass(" + SqlLiteral(table) + ") AND attname = " +
                                      SqlLiteral(column) + " AND NOT attisdropped) THEN RAISE EXCEPTION USING ERRCODE = "
                                      "'42703', MESSAGE = " + SqlLiteral("column \"" + column + "\" of relation \"" +
                                      a.type_ref.substr(0, dot) + "\" does not exist") + "; END IF; END $c$");
                    }
                }
            }
        } else if (h.type == "PACKAGE BODY") {
            ctx.package = h.name;
            BodyTranslator body_bt(t, sql, session, ctx);
            PackageSpec spec;
            FindSpec(h.owner, h.name, spec);
            std::vector<RoutineInfo> members;
            try {
                body_bt.TextAfterUnit(body_bt.PackageBody(after_is(h.after_name), spec, members));
            } catch (const Abort&) {
                bt.errors = body_bt.errors;
                throw;
            }
            // Needs the list that PackageBody has filled, and must run before the errors are
            // copied below, or its findings would not be reported.
            body_bt.CheckMembersDefined(spec, members);
            bt.errors = body_bt.errors;
            if (!bt.errors.empty() && !StatementsIgnoredOnly(bt.errors))
                throw Abort{};
            ddl = body_bt.ddl;
            StateRoutines(h.owner, h.name, body_bt.Declared().variables, body_bt.Declared().ranges, ddl);
        } else if (h.type == "TYPE") {
            // A subtype would need its values to stand in variables of the
            // supertype and its methods to be picked by the value's own type.
            for (int k = h.after_name; k < static_cast<int>(t.size()) && !Is(t, k, "IS") && !Is(t, k, "AS");
                 k = NextSig(t, k))
                if (Is(t, k, "UNDER"))
                    bt.Restriction(k, "object types UNDER another type");
            int obj = after_is(h.after_name);
            if (!Is(t, obj, "OBJECT") || NextSig(t, obj) >= static_cast<int>(t.size()) ||
                t[NextSig(t, obj)].k != K::LParen)
                bt.Fail(obj, "\n\n   object");
            PackageSpec spec;
            std::string attributes;
            int modifiers = bt.ObjectTypeSpecification(NextSig(t, obj), spec, attributes);
            // Its methods in ALL_PROCEDURES and ALL_ARGUMENTS, numbered as
            // declared; overloads are numbered too.
            std::vector<RoutineInfo> methods;
            for (int k = NextSig(t, obj); k < static_cast<int>(t.size()); k = NextSig(t, k)) {
                int routine = NextSig(t, k), name = NextSig(t, routine);
                // MAP MEMBER and ORDER MEMBER functions are found too, at the word MEMBER. The
                // test on `name` keeps a declaration cut off by the end of the text from being
                // read past the last token.
                if ((Is(t, k, "MEMBER") || Is(t, k, "STATIC") || Is(t, k, "CONSTRUCTOR")) &&
                    (Is(t, routine, "FUNCTION") || Is(t, routine, "PROCEDURE")) && name < static_cast<int>(t.size()))
                    methods.push_back(MethodDeclaration(t, k, h.name));
            }
            std::map<std::string, int> method_count, method_seen;
            for (const auto& m : methods)
                ++method_count[m.name];
            // No specification of its own is passed here, so a parameter of the type being
            // declared is shown as a type of the schema.
            for (size_t k = 0; k < methods.size(); ++k)
                AddArguments(args, methods[k], h.owner, h.name, static_cast<int>(k) + 1,
                             method_count[methods[k].name] > 1 ? std::to_string(++method_seen[methods[k].name]) : "");
            std::string qualified = QuotedName(h.owner) + "." + QuotedName(h.name);
            // The composite type has to come first, because the constructor made next is built for
            // it.
            ddl.push_back("CREATE TYPE " + qualified + " AS (" + attributes + ")");
            ddl.push_back("SELECT \"SYS\".create_type_constructor(" + SqlLiteral(h.owner) + ", " + SqlLiteral(h.name) + ")");
            if (NotInstantiable(t, modifiers))
                ddl.push_back(NotInstantiableStatement(h.owner, h.name));
            spec.invoker = ctx.invoker;
            RememberSpec(h.owner, h.name, spec);
            ddl.push_back(StoreSpecStatement(h.owner, h.name, h.type, spec));
        } else if (h.type == "TYPE BODY") {
            PackageSpec spec;
            FindSpec(h.owner, h.name, spec);
            int end = bt.ObjectTypeBody(after_is(h.after_name), spec);
            bt.MissingFinalSemicolon(end);
            bt.TextAfterEnd(end);
            ddl = bt.ddl;
        } else if (h.type == "TRIGGER") {
            std::string clauses, table, when;
            bool row = false, disabled = false;
            std::map<std::string, std::string> aliases;
            std::vector<std::string> follows;
            int body = TriggerHeader(t, h.after_name, h, session, clauses, row, table, when, aliases, disabled, follows);
            if (body < 0)
                bt.Fail(h.after_name, "\n\n   before after instead");
            // The WHEN condition names the rows without a colon; :NEW there
            // refuses the CREATE.
            for (int k = h.after_name; k < body; k = NextSig(t, k))
                if (Is(t, k, "WHEN") && t[NextSig(t, k)].k == K::LParen) {
                    for (int c = NextSig(t, k), close = Match(t, c); c <= close && c < body; ++c)
                        if (t[c].k == K::Bind)
                            parts.refusal = 25000;
                    break;
                }
            // FOR events ON table COMPOUND TRIGGER: the sections say when.
            bool compound = Is(t, body, "COMPOUND");
            // FOR and COMPOUND must come together. BEFORE with COMPOUND fails as if a block were
            // expected, and FOR without COMPOUND fails as if that word were expected.
            if (compound != Is(t, h.after_name, "FOR"))
                bt.Fail(body, compound ? "\n\n   begin declare" : "\n\n   compound");
            if (compound && !Is(t, NextSig(t, body), "TRIGGER"))
                bt.Fail(NextSig(t, body), "\n\n   trigger");
            std::string fn = QuotedName(h.owner) + "." + QuotedName(h.name + "$TRG");
            // Built before the block is parsed, so that it is there when the parse aborts. A
            // compound trigger's clauses have no timing or level, so BEFORE and FOR EACH STATEMENT
            // are put round them to give a complete statement.
            parts.stand_in = TriggerStandIn(h.name, compound ? "BEFORE " + clauses + " FOR EACH STATEMENT" : clauses,
                                            table, fn, disabled);
            ctx.trigger = true;
            ctx.row_trigger = row;
            bool after_row = row && !compound && clauses.rfind("AFTER ", 0) == 0;
            ctx.after_row = after_row;
            ctx.trigger_when = when;
            ctx.row_aliases = aliases;
            if (row && !compound && clauses.rfind("INSTEAD OF", 0) != 0) {
                // Takes the two names out of their quotes. In "APP"."EMP" the quote, dot and quote
                // start at position 4; the owner is the three characters from 1, and the table
                // starts at 7 and runs to the closing quote, 11 - 4 - 4 = 3 characters.
                size_t dot = table.find("\".\"");
                ctx.mutating_owner = table.substr(1, dot - 1);
                ctx.mutating_table = table.substr(dot + 3, table.size() - dot - 4);
            }
            // A compound trigger's variables live across its sections the way a package's do, so
            // it gets a state name in place of a package. The state routines below are made under
            // the same name.
            if (compound)
                ctx.package = CompoundStateName(h.name);
            // Oracle counts a trigger's lines from its block (DECLARE, BEGIN
            // or COMPOUND TRIGGER), not from the header before it: errors,
            // stacks and the debugger all speak of those lines. The catalog
            // maps its findings onto the source from where the block stands.
            ctx.base_offset = t[body].pos;
            // `bt` was made with the offset at the TRIGGER keyword, where the stored source
            // starts, so these numbers place the block in that source. `trg` is made only after
            // the offset has moved to the block and counts from there.
            placement = "{\"body_line\":" + std::to_string(bt.LineOf(body)) +
                        ",\"body_column\":" + std::to_string(bt.ColumnOf(body)) + "}";
            BodyTranslator trg(t, sql, session, ctx);
            std::string text;
            std::vector<std::string> sections;
            try {
                text = compound ? trg.CompoundTriggerBody(NextSig(t, NextSig(t, body)), sections) : trg.TriggerBody(body);
            } catch (const Abort&) {
                bt.errors = trg.errors;
                throw;
            }
            bt.errors = trg.errors;
            // A bind in the WHEN condition, found earlier, takes precedence over a refusal that
            // the block gives.
            if (parts.refusal == 0)
                parts.refusal = trg.trigger_refusal;
            // Placement ends in a closing brace, so inserting one character before the end adds
            // the columns as further keys of the same object. This happens before the error test,
            // so it is there for a trigger with errors too.
            placement.insert(placement.size() - 1,
                             "," + TriggerColumnsJson(t, h.after_name, body, aliases, trg.row_columns));
            if (!bt.errors.empty() && !StatementsIgnoredOnly(bt.errors))
                throw Abort{};
            ddl = trg.ddl;
            if (compound) {
                StateRoutines(h.owner, ctx.package, trg.Declared().variables, trg.Declared().ranges, ddl);
                ddl.push_back(InitRoutine(h.owner, ctx.package, Instantiation::PerStatement));
            }
            // The block becomes a procedure and the trigger's text turns into a call of it. A
            // procedure has no trigger variables, so the operation and trigger name are passed in.
            // A row trigger also passes both rows, as INOUT, so that changes to them come back.
            if (trg.autonomous_trigger) {
                std::string inner = AutonomousBodyName(fn);
                std::string params = row ? "INOUT \"new\" " + table + ", INOUT \"old\" " + table + ", " : "";
                ddl.push_back(RoutineDdl("PROCEDURE", inner, params + "\"tg_op\" text, \"tg_name\" name", "", text));
                text = AutonomousTriggerBody(inner, table, row, trg.LineOf(tok::PrevSig(t, static_cast<int>(t.size()))),
                                             after_row);
            }
            // An earlier form's helpers go (it may have been an AFTER row
            // trigger, or of another table).
            ddl.push_back("SELECT \"SYS\".plsql$after_row_reset(" + SqlLiteral(fn + "()") + ")");
            ddl.push_back(TriggerMoved(fn, table));
            // The block moves into a void function and the trigger function becomes a dispatcher.
            // The two share the name `fn` and differ in their parameters, so both can exist. This
            // follows the autonomous step, so that an autonomous AFTER row trigger has its call,
            // not its block, run per row.
            if (after_row) {
                ddl.push_back(RoutineDdl("FUNCTION", fn, AfterRowBodyParams(table), "void", text));
                text = AfterRowDispatch();
            }
            // A compound trigger's AFTER EACH ROW section runs per row the
            // same way; its trigger function does the noting.
            bool compound_after_row = compound && !trg.compound_after_row.empty();
            if (compound_after_row)
                ddl.push_back(RoutineDdl("FUNCTION", fn, AfterRowBodyParams(table), "void", trg.compound_after_row));
            // Must come before any CREATE TRIGGER below, since PostgreSQL looks the function up
            // when the trigger is created.
            ddl.push_back(RoutineDdl("FUNCTION", fn, "", "trigger", text));
            if (compound)
                CompoundTriggers(h.name, clauses, fn, sections, ddl);
            else
                ddl.push_back("CREATE OR REPLACE TRIGGER " + QuotedName(h.name) + " " + clauses +
                              " EXECUTE FUNCTION " + fn + "()");
            if (after_row)
                AfterRowTriggers(h.name, clauses, fn, ddl);
            if (compound_after_row)
                AfterRowTriggers(h.name, "AFTER " + clauses + " FOR EACH ROW", fn, ddl);
            if (!trg.updating_columns.empty()) {
                // UPDATING('col'): before each UPDATE the marks are cleared,
                // then a trigger per column that fires only when the SET list
                // names it marks it. Their names sort before the trigger's,
                // so they run first; the depth keeps nested statements apart.
                std::string marker = QuotedName(h.owner) + "." + QuotedName(h.name + "$UPD");
                // The marker function gets the key's prefix, then the value to set, then the
                // column parts of the keys, so its loop starts at argument 2. For T and column
                // SAL, $UPD$T sets the mark to an empty string and $UPD$T$SAL then sets it to y.
                // PostgreSQL fires triggers of the same kind by name, and the shorter name sorts
                // first, so clearing comes before marking.
                std::string prefix = UpdatingKey(h.owner, h.name, "");
                ddl.push_back(RoutineDdl("FUNCTION", marker, "", "trigger",
                                         "BEGIN FOR k IN 2..TG_NARGS - 1 LOOP PERFORM set_config(TG_ARGV[0] || TG_ARGV[k] "
                                         "|| '__' || pg_trigger_depth(), TG_ARGV[1], true); END LOOP; RETURN NULL; END"));
                std::string all;
                for (const std::string& col : trg.updating_columns)
                    all += ", " + SqlLiteral(UpdatingKey(h.owner, h.name, col).substr(prefix.size()));
                ddl.push_back("CREATE OR REPLACE TRIGGER " + QuotedName("$UPD$" + h.name) + " BEFORE UPDATE ON " + table +
                              " FOR EACH STATEMENT EXECUTE FUNCTION " + marker + "(" + SqlLiteral(prefix) + ", ''" +
                              all + ")");
                for (const std::string& col : trg.updating_columns)
                    ddl.push_back("CREATE OR REPLACE TRIGGER " + QuotedName("$UPD$" + h.name + "$" + col) +
                                  " BEFORE UPDATE OF " + QuotedName(col) + " ON " + table +
                                  " FOR EACH STATEMENT EXECUTE FUNCTION " + marker + "(" + SqlLiteral(prefix) + ", 'y', " +
                                  SqlLiteral(UpdatingKey(h.owner, h.name, col).substr(prefix.size())) + ")");
            }
            if (disabled) {
                // Created disabled: switching it off changes nothing that
                // the table's users depend on.
                ddl.push_back("SELECT pg_catalog.set_config('vz_plsql.trigger_switch', 'on', true)");
                ddl.push_back("ALTER TABLE " + table + " DISABLE TRIGGER " + QuotedName(h.name));
                for (const std::string& part : CompoundParts(h.name, sections))
                    ddl.push_back("ALTER TABLE " + table + " DISABLE TRIGGER " + QuotedName(part));
                if (after_row || compound_after_row)
                    for (const std::string& part : AfterRowParts(h.name))
                        ddl.push_back("ALTER TABLE " + table + " DISABLE TRIGGER " + QuotedName(part));
                ddl.push_back("SELECT pg_catalog.set_config('vz_plsql.trigger_switch', '', true)");
            }
            // The server fires triggers in the order of their names; an
            // earlier form's FOLLOWS may have left a copy to remove.
            if (!compound) {
                std::string refs;
                // Without FOLLOWS the array is empty, but the call is still made, as that is what
                // removes what an earlier form left.
                for (const std::string& f : follows)
                    refs += (refs.empty() ? "" : ", ") + SqlLiteral(f);
                ddl.push_back("SELECT \"SYS\".plsql$trigger_follows(" + SqlLiteral(table) + "::regclass, " +
                              SqlLiteral(h.name) + ", ARRAY[" + refs + "]::text[])");
            }
        }
    } catch (const Abort&) {
        // None of the DDL gathered so far may run, or a unit would be half made. Errors, the
        // argument rows written so far and a trigger's stand_in are kept.
        ddl.clear();
    }
    args += "]";
    parts.errors = bt.errors;
    // Done last, so that CompileCall and RecompileUnit choose between the DDL and stand_in by the
    // list that is reported.
    KeepSyntaxErrorsOnly(parts.errors);
    return true;
}

bool CreateUnit(const Toks& t, const std::vector<int>& s, const std::string& sql, SessionState& session,
                Translation& tr)
{
    UnitParts u;
    if (!TranslateUnit(t, s, sql, session, u))
        return false;
    tr.type = StatementType::Create;
    tr.text = CompileCall(u.h, u.source, u.ddl, u.errors, u.args, session, u.placement, u.stand_in);
    // A refusal replaces the compile call built above, so neither the unit nor its errors are
    // stored. A new number set by the trigger code needs a branch here, or the compile would go
    // ahead.
    if (u.refusal == 4084)
        tr.text = "SELECT \"SYS\".plsql$fail(4084, 'cannot change NEW values for this trigger type')";
    else if (u.refusal == 4082)
        tr.text = "SELECT \"SYS\".plsql$fail(4082, 'NEW or OLD references not allowed in table level triggers')";
    else if (u.refusal == 4085)
        tr.text = "SELECT \"SYS\".plsql$fail(4085, 'cannot change the value of an OLD reference variable')";
    else if (u.refusal == 25000)
        tr.text = "SELECT \"SYS\".plsql$fail(25000, 'invalid use of bind variable in trigger WHEN clause')";
    tr.compiles = true;
    tr.anchors = {{0, 0}};
    return true;
}

// ALTER unit COMPILE, ALTER TRIGGER ENABLE|DISABLE, DROP unit.
bool UnitCommand(const Toks& t, const std::vector<int>& s, SessionState& session, Translation& tr)
{
    // Gives an empty string past the end and for tokens that are not plain identifiers. Look-ahead
    // such as U(k + 1) thus needs no size test, and a quoted name is not taken for a keyword.
    auto U = [&](size_t k) { return k < s.size() && t[s[k]].k == K::Ident ? Upper(t[s[k]].text) : std::string(); };
    static const std::set<std::string> kinds = {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE"};
    if ((U(0) != "ALTER" && U(0) != "DROP") || !kinds.count(U(1)) || s.size() < 3)
        return false;
    std::string type = U(1);
    size_t k = 2;
    if (U(2) == "BODY" && (type == "PACKAGE" || type == "TYPE")) {
        type += " BODY";
        k = 3;
    }
    std::string owner = Upper(session.user), name = NameOf(t[s[k]]);
    if (k + 2 < s.size() && t[s[k + 1]].k == K::Dot) {
        owner = name;
        name = NameOf(t[s[k + 2]]);
        k += 2;
    }
    // Object types are the SQL side's, but for those with methods.
    PackageSpec object;
    if (type == "TYPE" && U(0) == "DROP" && !(FindSpec(owner, name, object) && !object.methods.empty()))
        return false;
    ++k;
    auto lit = [](const std::string& v) { return SqlLiteral(v); };
    if (U(0) == "DROP") {
        tr.type = StatementType::Drop;
        tr.text = "SELECT \"SYS\".\"PLSQL$DROP\"(" + lit(owner) + ", " + lit(name) + ", " + lit(type) + ")";
    } else if (U(k) == "COMPILE") {
        bool debug = U(k + 1) == "DEBUG";
        std::string what = type;
        // Without REUSE SETTINGS the unit takes the session's warnings,
        // unless the statement names its own.
        std::string warnings = session.plsql_warnings;
        bool reuse = false;
        // COMPILE with nothing after it names the unit's own type. ALTER PACKAGE P COMPILE BODY
        // sends PACKAGE BODY, and COMPILE SPECIFICATION sends SPECIFICATION. DEBUG counts only
        // right after COMPILE.
        for (size_t q = k + 1; q < s.size(); ++q) {
            if (U(q) == "BODY")
                what = type + " BODY";
            if (U(q) == "SPECIFICATION")
                what = "SPECIFICATION";
            if (U(q) == "REUSE" && U(q + 1) == "SETTINGS")
                reuse = true;
            if (U(q) == "PLSQL_WARNINGS" && q + 2 < s.size() && t[s[q + 1]].text == "=" &&
                t[s[q + 2]].k == K::String) {
                // A bad setting is still a statement handled here: it returns true with a call
                // that raises the error, so no other translator tries it.
                if (!NormalizeWarnings(NameOf(t[s[q + 2]]), warnings)) {
                    tr.type = StatementType::Alter;
                    tr.text = "SELECT \"SYS\".plsql$fail(2248, 'invalid option for ALTER SESSION')";
                    tr.anchors = {{0, 0}};
                    return true;
                }
                reuse = false;
            }
        }
        tr.type = StatementType::Alter;
        tr.text = "SELECT \"SYS\".\"PLSQL$RECOMPILE\"(" + lit(owner) + ", " + lit(name) + ", " + lit(what) + ", " +
                  (debug ? "true" : "false") + ", " + (reuse ? std::string("NULL") : lit(warnings)) + ")";
        tr.compiles = true;
    } else if (type == "TRIGGER" && (U(k) == "ENABLE" || U(k) == "DISABLE")) {
        tr.type = StatementType::Alter;
        tr.text = "SELECT \"SYS\".\"PLSQL$ENABLE_TRIGGER\"(" + lit(owner) + ", " + lit(name) + ", " +
                  (U(k) == "ENABLE" ? "true" : "false") + ")";
    } else {
        // Other forms, such as ALTER TRIGGER with RENAME, are left to the rest of the translation.
        return false;
    }
    tr.anchors = {{0, 0}};
    return true;
}

// GRANT EXECUTE ON [owner.]unit TO grantee, ... / REVOKE ... FROM ...
bool GrantExecute(const Toks& t, const std::vector<int>& s, SessionState& session, Translation& tr)
{
    bool grant = Is(t, s[0], "GRANT");
    // Only the single privilege EXECUTE is taken. A list of privileges, or a privilege on a table,
    // has another word in the second or third place and returns false.
    if (s.size() < 5 || !Is(t, s[1], "EXECUTE") || !Is(t, s[2], "ON"))
        return false;
    size_t k = 3;
    std::string owner = Upper(session.user), name = NameOf(t[s[k]]);
    if (k + 2 < s.size() && t[s[k + 1]].k == K::Dot) {
        owner = name;
        name = NameOf(t[s[k + 2]]);
        k += 2;
    }
    ++k;
    if (k >= s.size() || !Is(t, s[k], grant ? "TO" : "FROM"))
        return false;
    std::vector<std::string> grantees;
    bool grantable = false;
    for (++k; k < s.size() && t[s[k]].k != K::Semi; ++k) {
        if (t[s[k]].k == K::Comma)
            continue;
        // WITH ends the list of grantees. The right to pass the privilege on is set only for a
        // GRANT that goes on with GRANT OPTION, so it stays false for a REVOKE.
        if (Is(t, s[k], "WITH")) {
            grantable = grant && k + 2 < s.size() && Is(t, s[k + 1], "GRANT") && Is(t, s[k + 2], "OPTION");
            break;
        }
        grantees.push_back(NameOf(t[s[k]]));
    }
    if (grantees.empty())
        return false;
    // unnest makes one row for each grantee, so the function runs once for each: TO A, B gives two
    // calls in a single statement.
    tr.text = "SELECT \"SYS\".plsql$grant_execute(" + SqlLiteral(owner) + ", " + SqlLiteral(name) + ", g, " +
              (grant ? "true" : "false") + ", " + (grantable ? "true" : "false") + ") FROM unnest(" +
              ArrayLiteral(grantees) + ") g";
    tr.anchors = {{0, 0}};
    return true;
}

bool Block(const Toks& t, const std::vector<int>& s, const std::string& sql, SessionState& session, Translation& tr)
{
    UnitContext ctx;
    ctx.owner = Upper(session.user);
    ctx.schema = "pg_temp";
    ctx.anonymous = true;
    ctx.base_offset = 0;
    // One procedure per block text: executing it again replaces it in place.
    ctx.block = "ANON$" + Hex(Fnv(sql));
    const Toks own = WithoutOwnPrefix(t, ctx.owner);
    BodyTranslator bt(own, sql, session, ctx);
    // Labels before the block are stepped over, so a labelled DECLARE is still reported as a
    // DECLARE and not as a BEGIN.
    int start = BlockAfterLabels(t, s[0]);
    tr.type = Is(t, start, "DECLARE") ? StatementType::Declare : StatementType::Begin;
    tr.anchors = {{0, 0}};
    std::string body;
    // Tells a parse that reached the end from one cut short by Abort. Errors that merely left
    // statements out let the block go on to the server's check only in the first case.
    bool complete = false;
    try {
        body = bt.AnonymousBody(s[0]);
        complete = true;
    } catch (const Abort&) {
    }
    KeepSyntaxErrorsOnly(bt.errors);
    // Statements and declarations the translation left out: the server's
    // check of the rest lists its errors beside these, as Oracle lists all.
    std::string given;
    if (complete && StatementsIgnoredOnly(bt.errors)) {
        std::vector<SyntaxError> errors = bt.errors;
        // Number 0 marks the row that says a statement was ignored, and it is moved behind the
        // error that follows it. Numbers 0, 103, 0, 201 become 103, 0, 201, 0. The extra step of k
        // passes the pair just swapped; without it 0, 103, 201 would carry the row on to the end.
        // Testing k + 1 keeps an empty list out of the loop.
        for (size_t k = 0; k + 1 < errors.size(); ++k)
            if (errors[k].number == 0 && errors[k + 1].number != 0) {
                std::swap(errors[k], errors[k + 1]);
                ++k;
            }
        given = ErrorsJson(errors);
    } else if (!bt.errors.empty()) {
        // Each error as ORA-06550 at its place; an error comes before the
        // row that says its statement was ignored.
        std::vector<SyntaxError> errors = bt.errors;
        for (size_t k = 0; k + 1 < errors.size(); ++k)
            if (errors[k].number == 0 && errors[k + 1].number != 0) {
                std::swap(errors[k], errors[k + 1]);
                ++k;
            }
        std::string text;
        // The first entry has no ORA-06550 in its text because it is raised under that number;
        // each later one brings the prefix on a new line.
        for (const SyntaxError& e : errors)
            text += (text.empty() ? "" : "\nORA-06550: ") + std::string("line ") + std::to_string(e.line) +
                    ", column " + std::to_string(e.column) + ":\n" + e.text;
        tr.text = "SELECT \"SYS\".ora_raise(6550, " + SqlLiteral(text) + ")";
        return true;
    }
    // A dynamic block binds USING by position to its placeholders in the
    // order they are first written, not the order they were translated in
    // (an assignment's value is read before its target).
    std::vector<std::string> written;
    // For :a := :b the translator meets B first, but the text gives A, B, and that is the order
    // kept. A name used twice is listed once, where it first appears. Names the scan does not find
    // are added after it, so that no bind is lost.
    for (const Tok& k : t) {
        std::string name = Upper(k.text);
        if (k.k == K::Bind && std::find(written.begin(), written.end(), name) == written.end() &&
            std::find(bt.binds.begin(), bt.binds.end(), name) != bt.binds.end())
            written.push_back(name);
    }
    for (const std::string& name : bt.binds)
        if (std::find(written.begin(), written.end(), name) == written.end())
            written.push_back(name);
    bt.binds = written;
    std::string params, args;
    // The n-th bind's type is written as the mark $TYPEn$, the same in the parameter list, the
    // arguments and the signature. Two binds give the arguments $1::$TYPE1$, $2::$TYPE2$. The
    // numbering follows the order fixed above, so that has to be settled first.
    for (size_t k = 0; k < bt.binds.size(); ++k) {
        std::string type = "$TYPE" + std::to_string(k + 1) + "$";
        params += (k ? ", INOUT " : "INOUT ") + BindParam(bt.binds[k]) + " " + type;
        args += (k ? ", $" : "$") + std::to_string(k + 1) + "::" + type;
    }
    std::string name = "pg_temp." + QuotedName(ctx.block);
    std::string types;
    for (size_t k = 0; k < bt.binds.size(); ++k)
        types += (k ? ", $TYPE" : "$TYPE") + std::to_string(k + 1) + "$";
    // Used for both procedures, so each is created and checked in the same way. The translator's
    // own DDL comes first, and the errors already found are put into their setting before the
    // check that lists its own beside them.
    const auto setup = [&](const std::string& proc, const std::string& proc_params, const std::string& proc_body) {
        std::vector<std::string> steps = bt.ddl;
        if (!given.empty())
            steps.push_back("SELECT pg_catalog.set_config('vz_plsql.block_given', " + SqlLiteral(given) + ", false)");
        // Made and checked as Oracle compiles a block before it runs: unknown
        // names and INVALID units it calls fail here, outside the block's own
        // exception handlers, with ORA-06550 at the block's lines.
        steps.push_back("SELECT \"SYS\".\"PLSQL$CHECK_BLOCK\"(" +
                        SqlLiteral(RoutineDdl("PROCEDURE", proc, proc_params, "", proc_body)) + ", " +
                        SqlLiteral(proc + "(" + types + ")") + ", " + SqlLiteral(sql) + ")");
        if (session.plsql_debug) {
            // The block's procedure exists now: a debugger attached to the session
            // gets the start of the run here and stops the procedure at its entry.
            steps.push_back("SELECT \"SYS\".\"DBMS_DEBUG$HOOK\"(to_regprocedure(" +
                            SqlLiteral(proc + "(" + types + ")") + ")::oid, " + SqlLiteral(sql) + ")");
        }
        return steps;
    };
    // Replaces each mark the translator left at a RETURN. The search goes on behind the inserted
    // text, so that text is not searched again. The plain procedure has the marks removed; the
    // other gets the statement that hands the values back.
    const auto returning = [&body](const std::string& with) {
        std::string text = body;
        for (size_t at = text.find(kBlockReturnMark); at != std::string::npos;
             at = text.find(kBlockReturnMark, at + with.size()))
            text.replace(at, std::strlen(kBlockReturnMark), with);
        return text;
    };
    tr.setup = setup(name, params, returning(""));
    tr.text = "CALL " + name + "(" + args + ")";
    if (!bt.binds.empty()) {
        // The block runs inside an outer one that hands the values back
        // where the block ends; RETURN hands them back first. The outer
        // block's words stand on the first and the last line, so the
        // block's lines stay the user's.
        std::string values, in_params, read;
        for (size_t k = 0; k < bt.binds.size(); ++k) {
            const std::string type = "$TYPE" + std::to_string(k + 1) + "$";
            values += (k ? ", " : "") + BindParam(bt.binds[k]) + "::text";
            in_params += (k ? ", " : "") + BindParam(bt.binds[k]) + " " + type;
            read += (k ? ", v[" : "v[") + std::to_string(k + 1) + "]::" + type + " AS " + BindParam(bt.binds[k]);
        }
        // The values travel as one text array in a setting. The last argument, false, makes it
        // outlast the transaction, so a block that commits can still be read from afterwards.
        const std::string hand_back =
            "PERFORM pg_catalog.set_config('vz_block.out', ARRAY[" + values + "]::text, false); ";
        // PL/pgSQL accepts this option only before the block, so it is cut from the body and put
        // in front of the outer BEGIN.
        const std::string directive = "#variable_conflict use_column ";
        std::string inner = returning(hand_back);
        std::string head;
        if (inner.compare(0, directive.size(), directive) == 0) {
            head = directive;
            inner.erase(0, directive.size());
        }
        // Inside the outer block the user's block is a statement and needs a semicolon. Trailing
        // blanks are cut first, so that the test sees the real last character and a second
        // semicolon is not added.
        while (!inner.empty() && std::isspace(static_cast<unsigned char>(inner.back())))
            inner.pop_back();
        if (inner.empty() || inner.back() != ';')
            inner += ';';
        const std::string ending = "pg_temp." + QuotedName(ctx.block + "$E");
        // Takes plain IN parameters: the values come back through the setting and not through the
        // call.
        tr.ending_setup = setup(ending, in_params, head + "BEGIN " + inner + " " + hand_back + "END;");
        tr.ending_text = "CALL " + ending + "(" + args + ")";
        tr.ending_read = "SELECT " + read +
                         " FROM (SELECT pg_catalog.current_setting('vz_block.out')::text[] AS v) AS handed_back";
    }
    // Each bind goes in and comes out, so both lists are the same. A CALL with INOUT parameters
    // returns a row, which is why a block with binds reports rows and one without does not.
    tr.binds = bt.binds;
    tr.into = bt.binds;
    tr.returns_rows = !bt.binds.empty();
    tr.block_commits = bt.commits;
    return true;
}

}  // namespace

// Translates a stored CREATE again and returns its DDL, errors and arguments as one JSON object,
// or an empty string if the text is no unit. With errors that stop the unit the DDL is its
// stand_in: filled for a trigger whose header could be read, an empty array for other units.
std::string RecompileUnit(const std::string& sql, SessionState& session, const std::string& name)
{
    SpecSession specs(session);
    Toks t = Tokenize(sql);
    auto s = SigIndexes(t);
    UnitParts u;
    if (s.size() < 3 || !Is(t, s[0], "CREATE") || !TranslateUnit(t, s, sql, session, u, name))
        return "";
    std::string ddl = "[";
    for (const std::string& d : u.errors.empty() || StatementsIgnoredOnly(u.errors) ? u.ddl : u.stand_in)
        ddl += (ddl.size() > 1 ? "," : "") + Json(d);
    return "{\"ddl\":" + ddl + "],\"errors\":" + ErrorsJson(u.errors) + ",\"arguments\":" + u.args + "}";
}

// False means the statement is not handled here and is left to the caller. Blocks are tested first
// because one may begin with a label, which is no identifier and would fail the next test.
bool TranslatePlsql(const Toks& t, const std::string& sql, SessionState& session, Translation& tr)
{
    auto s = SigIndexes(t);
    if (s.empty())
        return false;
    if (BlockAfterLabels(t, s[0]) >= 0) {
        std::string plain = sql;
        // When names were changed in the copy, tokens and indexes must be made again from it:
        // those in `t` give positions in the old text, and the block's name and lines are taken
        // from the text passed along.
        if (NormalizeBuiltinNames(plain)) {
            Toks pt = Tokenize(plain);
            return Block(pt, SigIndexes(pt), plain, session, tr);
        }
        return Block(t, s, sql, session, tr);
    }
    if (t[s[0]].k != K::Ident)
        return false;
    std::string first = Upper(t[s[0]].text);
    // Tried ahead of the paths below because each of those returns its answer directly, with no
    // second try for a statement it turns down.
    if (JavaSourceStatement(t, sql, session, tr))
        return true;
    // The size test gives ParseCreate the tokens it reads without checking. A shorter CREATE falls
    // through to the final false.
    if (first == "CREATE" && s.size() > 2)
        return CreateUnit(t, s, sql, session, tr);
    if (first == "ALTER" || first == "DROP")
        return UnitCommand(t, s, session, tr);
    if (first == "GRANT" || first == "REVOKE")
        return GrantExecute(t, s, session, tr);
    return false;
}

}  // namespace sandbox::plsql
