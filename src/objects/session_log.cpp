/*
 * Writes time-stamped lines to the message manager under the current session's name, and turns
 * exceptions from a panel's load into log lines.
 */
#include "objects/session_log.h"

#include <wx/datetime.h>

#include "core/message_manager.h"
#include "db/connection.h"
#include "metadict/dictionary.h"
#include "objects/frame_access.h"
#include "objects/object_panel.h"

namespace {

// Without a message manager the line is dropped. Masking happens here, so both public loggers get
// it.
void LogLine(Message::MessageType kind, const wxString& text)
{
    if (!msgManager)
        return;
    kxConnection* session = CurrentSession();
    msgManager->AppendMsg(kind, wxString::Format("%s %s", wxDateTime::Now().FormatISOTime(), MaskPasswords(text)),
                          session ? session->GetDisplayName() : GeneralLogName());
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

void LoadAtPanelBoundary(const wxString& what, const std::function<void()>& load)
{
    // The first matching handler wins, so the two specific types stand before std::exception.
    try {
        load();
    } catch (const OraMetaDict::XNotFound&) {
        if (msgManager)
            msgManager->AppendMsg(
                Message::Error,
                wxString::Format("%s Internal error - %s", wxDateTime::Now().FormatISOTime(), what), "General");
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
    } catch (const std::exception& e) {
        LogSessionError(wxString::FromUTF8(e.what()));
    }
}
