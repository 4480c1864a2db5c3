/*
 * Connects the data layer to the running program through the kxDbHost interface, so that layer
 * needs no knowledge of the frame or the preferences. Each call looks up the current global
 * objects anew and falls back to a neutral result while they do not exist, so the host can be
 * installed early.
 */
#include "app/db_host_install.h"

#include <wx/html/helpctrl.h>

#include "app/main_frame.h"
#include "core/frame_host.h"
#include "core/message_manager.h"
#include "core/options.h"
#include "core/preferences.h"
#include "db/db_host.h"
#include "widgets/help_display.h"

namespace {

class AppDbHost : public kxDbHost {
public:
    wxWindow* DialogParent() override { return MainFrame(); }

    void AppendMessage(int kind, const wxString& text, const wxString& logName) override
    {
        // The kind is cast unchecked, so callers must pass values of Message::MessageType.
        if (msgManager)
            msgManager->AppendMsg(static_cast<Message::MessageType>(kind), text, logName);
    }

    wxString Option(const wxString& key) override { return Options::GetOption(key); }

    int ServerOutputBufferSize() override
    {
        return OptManager ? OptManager->GetValueInt(kxOptions::DBMS_OUTPUT_BUFFER) : 0;
    }

    int FetchSize() override
    {
        const int size = OptManager ? OptManager->GetValueInt(kxOptions::FETCH_SIZE) : 0;
        // A missing, zero or negative preference falls back to the base class's size.
        return size > 0 ? size : kxDbHost::FetchSize();
    }

    wxString TextEditor() override
    {
        return OptManager ? OptManager->GetValueString(kxOptions::TEXT_EDITOR) : wxString();
    }

    wxString TnsPingPath() override
    {
        return OptManager ? OptManager->GetValueString(kxOptions::TNSPING_PATH) : wxString();
    }

    void ShowHelp(const wxString& topic, const wxString& page, wxWindow* asker) override
    {
        // The help of the frame the asking window belongs to.
        kxFrameHost* frame = nullptr;
        // Climbs from the asking window to the nearest frame host; a null asker skips the loop and
        // leads to the general frame host.
        for (wxWindow* window = asker; window && !frame; window = window->GetParent())
            frame = dynamic_cast<kxFrameHost*>(window);
        if (!frame)
            frame = FrameHost();
        wxHtmlHelpController* help = frame ? frame->GetHelp() : nullptr;
        if (!help)
            return;
        // The specific page wins if the loaded help contains it, otherwise the topic is shown.
        const bool hasPage = !help->GetHelpData()->FindPageByName(page).empty();
        ShowHelpPage(help, hasPage ? page : topic, asker);
    }
};

}  // namespace

void InstallDbHost()
{
    // Static, because the data layer is given its address.
    static AppDbHost host;
    SetDbHost(&host);
}
