/*
 * Connects the catalog loaders to the application through the LoaderHost interface.
 */
#include "app/loader_host_install.h"

#include "app/main_frame.h"
#include "core/message_manager.h"
#include "metadict/loader_host.h"

namespace {

class AppLoaderHost : public OraMetaDict::LoaderHost {
public:
    kxConnection* CurrentSession() override { return Connection(); }

    void AppendError(const wxString& text, const wxString& logName) override
    {
        // Without a message manager the text is dropped.
        if (msgManager)
            msgManager->AppendMsg(Message::Error, text, logName);
    }
};

}  // namespace

void InstallLoaderHost()
{
    // Static because the loaders are given its address and may use it until exit.
    static AppLoaderHost host;
    OraMetaDict::SetLoaderHost(&host);
}
