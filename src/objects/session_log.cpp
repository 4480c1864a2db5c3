#include "objects/session_log.h"

#include <wx/datetime.h>

#include "app/message_manager.h"
#include "db/connection.h"
#include "objects/frame_access.h"

namespace {

void LogLine(Message::MessageType kind, const wxString& text)
{
    if (!msgManager)
        return;
    kxConnection* session = CurrentSession();
    msgManager->AppendMsg(kind, wxString::Format("%s %s", wxDateTime::Now().FormatISOTime(), text),
                          session ? session->GetDisplayName() : wxString("General"));
}

}  // namespace

void LogSessionError(const wxString& text)
{
    LogLine(Message::Error, text);
}

void LogSessionInfo(const wxString& text)
{
    LogLine(Message::Information, text);
}
