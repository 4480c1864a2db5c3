/*
 * Turns the settings of the tkprof dialog into argument lists, one element per argument.
 * CheckTkprofSettings comes first, since the building functions join the fields as they are and
 * rely on its rules. TkprofCommand then derives the output names from the trace file and appends
 * the options, which BuildOptionsText also joins for display. No function here keeps state or
 * starts a program.
 */
#include "tuning/tkprof_command.h"

#include <wx/filename.h>
#include <wx/translation.h>

// The position of an entry is its identity: it is the index in TkprofSettings::sorts and the line
// in the dialog's list. The keys also name the entries in the settings file, so a renamed key
// loses its saved choice.
const SortInfo SortInfos[23] = {
    {"prscnt", "number of times parse was called"},
    {"prscpu", "cpu time parsing"},
    {"prsela", "elapsed time parsing"},
    {"prsdsk", "number of disk reads during parse"},
    {"prsqry", "number of buffers for consistent read during parse"},
    {"prscu", "number of buffers for current read during parse"},
    {"prsmis", "number of misses in library cache during parse"},
    {"execnt", "number of execute was called"},
    {"execpu", "cpu time spent executing"},
    {"exeela", "elapsed time executing"},
    {"exedsk", "number of disk reads during execute"},
    {"exeqry", "number of buffers for consistent read during execute"},
    {"execu", "number of buffers for current read during execute"},
    {"exerow", "number of rows processed during execute"},
    {"exemis", "number of library cache misses during execute"},
    {"fchcnt", "number of times fetch was called"},
    {"fchcpu", "cpu time spent fetching"},
    {"fchela", "elapsed time fetching"},
    {"fchdsk", "number of disk reads during fetch"},
    {"fchqry", "number of buffers for consistent read during fetch"},
    {"fchcu", "number of buffers for current read during fetch"},
    {"fchrow", "number of rows fetched"},
    {"userid", "userid of user that parsed the cursor"},
};

namespace {

bool HasAny(const wxString& text, const char* chars)
{
    for (const char* c = chars; *c; ++c)
        if (text.Find(*c) != wxNOT_FOUND)
            return true;
    return false;
}

}  // namespace

std::vector<wxString> TkprofOptionArgs(const TkprofSettings& s)
{
    std::vector<wxString> args;
    // User hr with database "orcl " gives explain=hr@orcl, and an empty database leaves out the
    // "@" part. The table argument depends on explain and is dropped without it, even when
    // useTable is set.
    if (s.explain) {
        wxString arg = "explain=" + s.user;
        wxString db = s.database;
        db.Trim(true);
        if (!db.empty())
            arg += "@" + db;
        args.push_back(arg);
        if (s.useTable)
            args.push_back("table=" + s.schema + "." + s.table);
    }
    if (s.print)
        args.push_back(wxString::Format("print=%d", s.printNum));
    if (s.aggregate)
        args.push_back("aggregate=yes");
    if (s.sys)
        args.push_back("sys=yes");
    if (s.waits)
        args.push_back("waits=yes");
    wxString keys;
    // Stops at the shorter of the table and the vector, so a short sorts vector does no harm.
    // Entries 0 and 9 set give sort=(prscnt,exeela).
    for (size_t i = 0; i < 23 && i < s.sorts.size(); ++i)
        if (s.sorts[i])
            keys += (keys.empty() ? "" : ",") + wxString(SortInfos[i].key);
    if (!keys.empty())
        args.push_back("sort=(" + keys + ")");
    return args;
}

wxString BuildOptionsText(const TkprofSettings& s)
{
    wxString text;
    for (const wxString& arg : TkprofOptionArgs(s))
        text += (text.empty() ? "" : " ") + arg;
    return text;
}

wxString CheckTkprofSettings(const TkprofSettings& s)
{
    const char* nameBreakers = " \t\r\n=()";
    if (s.explain) {
        wxString db = s.database;
        db.Trim(true);
        // In explain=user@db the "@" begins the database and a "/" would begin a password, so
        // neither may be part of the user name.
        if (s.user.empty() || HasAny(s.user, nameBreakers) || HasAny(s.user, "@/"))
            return wxGetTranslation("The user name must be one name, without blanks, \"=\", \"@\" or \"/\".");
        if (HasAny(db, nameBreakers))
            return wxGetTranslation("The database must be one name, without blanks or \"=\".");
        if (s.useTable && (s.schema.empty() || s.table.empty() || HasAny(s.schema, nameBreakers) ||
                           HasAny(s.table, nameBreakers) || HasAny(s.schema + s.table, "./")))
            return wxGetTranslation("Schema and table must be names, without blanks, \"=\" or \".\".");
    }
    // Each extension is checked only if its file is wanted; the output file always is. "out"
    // passes, while "../out" fails for its slash, and ".." alone is refused as well.
    const struct {
        bool used;
        const wxString& ext;
    } extensions[] = {{true, s.outputExt}, {s.insertFile, s.insertExt}, {s.recordFile, s.recordExt}};
    for (const auto& e : extensions)
        if (e.used && (e.ext.empty() || HasAny(e.ext, "/\\\t\r\n=") || e.ext.Contains("..")))
            return wxString::Format(wxGetTranslation("The file extension \"%s\" cannot name a file in the "
                                                     "trace file's folder."),
                                    e.ext);
    return wxString();
}

wxString TraceBase(const wxString& traceFile)
{
    const wxFileName name(traceFile);
    return name.GetPath() + "/" + name.GetName();
}

wxString TkprofOutputPath(const wxString& traceFile, const TkprofSettings& s)
{
    // The dot is added here, so outputExt is given without one. The insert and record extensions
    // are appended as they stand: db_77.trc gives db_77.out but db_77_ins.sql.
    return TraceBase(traceFile) + "." + s.outputExt;
}

std::vector<wxString> TkprofCommand(const wxString& program, const wxString& traceFile, const TkprofSettings& s)
{
    // The output path must stay the third element: the dialog opens argv[2] in the text editor
    // after a run.
    std::vector<wxString> argv{program, traceFile, TkprofOutputPath(traceFile, s)};
    const wxString base = TraceBase(traceFile);
    if (s.insertFile)
        argv.push_back("insert=" + base + s.insertExt);
    if (s.recordFile)
        argv.push_back("record=" + base + s.recordExt);
    for (const wxString& arg : TkprofOptionArgs(s))
        argv.push_back(arg);
    return argv;
}

