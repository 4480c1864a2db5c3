/*
 * Runs a script through CommandParser and records what the parser asks for as lines of text that
 * tests can compare. RunScript() cuts the script into lines and feeds them to the parser, which
 * calls back into RecordingPerformer; the handlers append to one shared list, and those that
 * complete a command or statement restart the parser. Prompts are answered from a queue filled
 * beforehand.
 */
#include "parser_fixture.h"

RecordingPerformer::RecordingPerformer(bool restart) : m_restart(restart) {}

void RecordingPerformer::Restart(CommandParser& parser)
{
    // The new base is the first line not yet consumed: base 0 after a one-line command gives 1.
    // This keeps reported lines relative to the whole script.
    if (m_restart)
        parser.Start(parser.GetBaseLine() + parser.GetLineCount(), 0);
}

void RecordingPerformer::DoExecuteSql(CommandParser& parser, const wxString& sql,
                                      const std::vector<wxString>& bindNames, int line)
{
    wxString binds;
    for (const wxString& b : bindNames)
        binds += wxS(" :") + b;
    // binds already begins with a blank, so names A and b are appended as " | :A :b", and nothing
    // is appended without binds.
    Add(wxString::Format(wxS("SQL@%d: %s"), line, sql) + (binds.empty() ? wxString() : wxS(" |") + binds));
    Restart(parser);
}

void RecordingPerformer::DoMessage(CommandParser& parser, const wxString& text)
{
    Add(wxS("MSG: ") + text);
    Restart(parser);
}

void RecordingPerformer::DoNothing(CommandParser& parser)
{
    Add(wxS("NOTHING"));
    Restart(parser);
}

bool RecordingPerformer::InputValue(CommandParser&, const wxString& prompt, wxString& value)
{
    Add(wxS("INPUT: ") + prompt);
    // The prompt is recorded even when no answer is left; value then stays untouched.
    if (answers.empty())
        return false;
    value = answers.front();
    answers.erase(answers.begin());
    return true;
}

void RecordingPerformer::GoTo(CommandParser&, int line)
{
    // Records the jump and, unlike the command handlers, does not restart the parser.
    Add(wxString::Format(wxS("GOTO %d"), line));
}

void RecordingPerformer::DoConnect(CommandParser& parser, const wxString& connectText)
{
    Add(wxS("CONNECT: ") + connectText);
    Restart(parser);
}

void RecordingPerformer::DoDisconnect(CommandParser& parser)
{
    Add(wxS("DISCONNECT"));
    Restart(parser);
}

void RecordingPerformer::AddBind(CommandParser& parser, const wxString& name, EBindVariableTypes type,
                                 unsigned long size)
{
    // The cast makes the largest unsigned long print as -1, so a NUMBER without a size reads "BIND
    // N 2 -1".
    Add(wxString::Format(wxS("BIND %s %d %ld"), name, int(type), long(size)));
    Restart(parser);
}

void RecordingPerformer::Add(const wxString& event)
{
    events.push_back(std::string(event.utf8_str().data()));
}

std::vector<wxString> SplitLines(const char* utf8Script)
{
    const wxString script = wxString::FromUTF8(utf8Script);
    std::vector<wxString> lines;
    size_t pos = 0;
    while (pos < script.length())
    {
        size_t lf = script.find('\n', pos);
        // The line feed stays with its line: "a\nb" gives "a\n" and "b". A final line feed adds no
        // empty line, and an empty script gives none.
        size_t end = lf == wxString::npos ? script.length() : lf + 1;
        lines.push_back(script.Mid(pos, end - pos));
        pos = end;
    }
    return lines;
}

std::vector<std::string> RunScript(const char* utf8Script, bool substitution,
                                   std::vector<wxString> answers, int firstLine)
{
    RecordingPerformer performer;
    performer.answers = std::move(answers);
    CommandParser parser(performer, substitution);
    // Errors go into the same list as the events, so their order relative to the commands is kept.
    RunScriptLines(parser, SplitLines(utf8Script), firstLine, nullptr,
                   [&performer](const wxString& message, int line) {
                       performer.Add(wxString::Format(wxS("ERROR@%d: %s"), line, message));
                   });
    return performer.events;
}
