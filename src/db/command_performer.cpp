#include "db/command_performer.h"

#include <algorithm>
#include <exception>

void CommandPerformerImpl::Restart(CommandParser& parser)
{
    parser.Start(parser.GetBaseLine() + parser.GetLineCount(), 0);
}

void CommandPerformerImpl::DoExecuteSql(CommandParser& parser, const wxString& sql,
                                        const std::vector<wxString>&, int line)
{
    // Bind values are put into the text by the run thread itself.
    m_thread.ExecuteSQL(sql, line);
    Restart(parser);
}

void CommandPerformerImpl::DoMessage(CommandParser& parser, const wxString&)
{
    Restart(parser);
}

void CommandPerformerImpl::DoNothing(CommandParser& parser)
{
    Restart(parser);
}

bool CommandPerformerImpl::InputValue(CommandParser&, const wxString&, wxString&)
{
    // A worksheet run has nobody to ask: the substitution is cancelled.
    return false;
}

void CommandPerformerImpl::GoTo(CommandParser&, int) {}

// A worksheet keeps the session it was opened on; CONNECT and DISCONNECT
// lines are passed over like the other commands.
void CommandPerformerImpl::DoConnect(CommandParser& parser, const wxString&)
{
    Restart(parser);
}

void CommandPerformerImpl::DoDisconnect(CommandParser& parser)
{
    Restart(parser);
}

void CommandPerformerImpl::AddBind(CommandParser& parser, const wxString&, EBindVariableTypes,
                                   unsigned long)
{
    Restart(parser);
}

namespace {

// Runs one parser call; on failure reports it for the given editor line.
template <typename Call>
bool Guarded(Call call, int line, const std::function<void(const wxString&, int)>& onError)
{
    wxString message;
    try
    {
        call();
        return true;
    }
    catch (const std::exception& e)
    {
        message = wxString::Format(wxS("Parser error : Line %i, %s"), line, wxString::FromUTF8(e.what()));
    }
    catch (...)
    {
        message = wxString::Format(
            wxS("Parser error : Line %i, Unknow Error(has any special char ?" "?) .."), line);
    }
    if (onError)
        onError(message, line);
    return false;
}

}  // namespace

bool RunScriptLines(CommandParser& parser, const std::vector<wxString>& lines, int firstLine,
                    const std::function<bool()>& keepGoing,
                    const std::function<void(const wxString& message, int line)>& onError)
{
    bool ok = true;
    parser.Start(firstLine, 0);
    int line = firstLine;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (keepGoing && !keepGoing())
            break;
        line = firstLine + static_cast<int>(i);
        const wxString& text = lines[i];
        if (!Guarded([&] { parser.PutLine(text, static_cast<int>(text.length())); }, line, onError))
        {
            ok = false;
            break;
        }
    }
    // The end of input may still hand over a statement; a failure there must
    // not escape the run's thread either.
    if (!Guarded([&] { parser.PutEOF(); }, line, ok ? onError : nullptr))
        ok = false;
    return ok;
}

namespace {

// Runs nothing: notes what a run would execute, and where.
class StatementCollector : public SqlExecutor, public CommandPerformerImpl
{
public:
    StatementCollector() : CommandPerformerImpl(static_cast<SqlExecutor&>(*this)) {}

    void ExecuteSQL(const wxString& sql, int line) override
    {
        statements.push_back(ScriptStatement{sql, line, line});
    }
    void DoExecuteSql(CommandParser& parser, const wxString& sql,
                      const std::vector<wxString>& bindNames, int line) override
    {
        // The lines the parser took for the statement, its terminator too.
        const int last = parser.GetBaseLine() + parser.GetLineCount() - 1;
        CommandPerformerImpl::DoExecuteSql(parser, sql, bindNames, line);
        statements.back().lastLine = std::max(line, last);
    }

    std::vector<ScriptStatement> statements;
};

}  // namespace

std::vector<wxString> ScriptLines(const wxString& text)
{
    std::vector<wxString> lines;
    const size_t n = text.length();
    size_t begin = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const wxUniChar c = text[i];
        if (c != '\n' && c != '\r')
            continue;
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        lines.push_back(text.Mid(begin, i + 1 - begin));
        begin = i + 1;
    }
    lines.push_back(text.Mid(begin));
    return lines;
}

std::vector<ScriptStatement> ScriptStatements(const std::vector<wxString>& lines, int firstLine,
                                              wxString* error)
{
    StatementCollector collector;
    CommandParser parser(collector, false);
    RunScriptLines(parser, lines, firstLine, nullptr, [error](const wxString& message, int) {
        if (error)
            *error = message;
    });
    return std::move(collector.statements);
}
