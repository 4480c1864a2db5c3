#include "db/command_performer.h"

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

bool RunScriptLines(CommandParser& parser, const std::vector<wxString>& lines, int firstLine,
                    const std::function<bool()>& keepGoing,
                    const std::function<void(const wxString& message, int line)>& onError)
{
    bool ok = true;
    parser.Start(firstLine, 0);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (keepGoing && !keepGoing())
            break;
        const int line = firstLine + static_cast<int>(i);
        wxString message;
        try
        {
            parser.PutLine(lines[i], static_cast<int>(lines[i].length()));
            continue;
        }
        catch (const std::exception& e)
        {
            message = wxString::Format(wxS("Parser error : Line %i, %s"), line,
                                       wxString::FromUTF8(e.what()));
        }
        catch (...)
        {
            message = wxString::Format(
                wxS("Parser error : Line %i, Unknow Error(has any special char ?" "?) .."), line);
        }
        ok = false;
        if (onError)
            onError(message, line);
        break;
    }
    parser.PutEOF();
    return ok;
}
