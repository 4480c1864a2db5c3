/*
 * Looks a program up, starts it straight from its argument list, and either returns its process id
 * or waits and collects its lines. StartProgram goes through StartProgramProcess; that and
 * RunProgram both check with CanRunProgram first, then pass the arguments through ArgList to
 * wxExecute. They share no state. The name check at the end stands apart from the rest.
 */
#include "db/run_program.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

namespace {

// argv as the toolkit wants it: wide texts ending in a null pointer.
class ArgList {
public:
    // The pointers refer to the copies in m_texts, so that list must be complete before they are
    // taken, and the object must outlive the wxExecute call.
    explicit ArgList(const std::vector<wxString>& argv) : m_texts(argv)
    {
        for (const wxString& text : m_texts)
            m_pointers.push_back(text.wc_str());
        m_pointers.push_back(nullptr);
    }
    const wchar_t* const* get() const { return m_pointers.data(); }

private:
    std::vector<wxString> m_texts;
    std::vector<const wchar_t*> m_pointers;
};

void ReadLines(wxInputStream* stream, wxArrayString& lines)
{
    if (!stream)
        return;
    wxTextInputStream text(*stream);
    while (!stream->Eof()) {
        const wxString line = text.ReadLine();
        // The read that meets the end after a final newline gives one empty text, which is
        // dropped: "a\n\nb\n" yields "a", "" and "b".
        if (stream->Eof() && line.empty())
            break;
        lines.Add(line);
    }
}

}  // namespace

// The toolkit starts a program that then fails to run as if it had run, so
// the program is looked for first: a path as given, a bare name on PATH.
bool CanRunProgram(const wxString& program)
{
    if (program.empty())
        return false;
    if (program.Find('/') != wxNOT_FOUND)
        return wxFileName::IsFileExecutable(program);
    wxString path;
    if (!wxGetEnv(wxS("PATH"), &path))
        return false;
    // The '\0' turns off wxSplit's escape character, so a backslash in a folder name stays as it
    // is. Empty entries are skipped.
    for (const wxString& folder : wxSplit(path, ':', '\0'))
        if (!folder.empty() && wxFileName::IsFileExecutable(folder + wxS("/") + program))
            return true;
    return false;
}

bool StartProgram(const std::vector<wxString>& argv)
{
    return StartProgramProcess(argv) > 0;
}

long StartProgramProcess(const std::vector<wxString>& argv)
{
    if (argv.empty() || !CanRunProgram(argv[0]))
        return 0;
    ArgList args(argv);
    wxLogNull quiet;
    const long pid = wxExecute(args.get(), wxEXEC_ASYNC);
    return pid > 0 ? pid : 0;
}

long RunProgram(const std::vector<wxString>& argv, wxArrayString& output, wxArrayString& errors)
{
    output.clear();
    errors.clear();
    if (argv.empty() || !CanRunProgram(argv[0]))
        return -1;
    ArgList args(argv);
    wxProcess process;
    process.Redirect();
    long code;
    {
        wxLogNull quiet;
        code = wxExecute(args.get(), wxEXEC_SYNC, &process);
    }
    if (code == -1)
        return -1;
    ReadLines(process.GetInputStream(), output);
    ReadLines(process.GetErrorStream(), errors);
    return code;
}

bool IsSafeNetServiceName(const wxString& name)
{
    if (name.empty())
        return false;
    for (wxUniChar c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}
