/*
 * Registers the explain tab, the tkprof dialog and the session browser in one call.
 */
#include "tuning/tuning_tools.h"

#include "tuning/explain_panel.h"
#include "tuning/session_browser.h"
#include "tuning/tkprof_dialog.h"

void RegisterTuningTools()
{
    RegisterExplainTab();
    RegisterTkprofCommand();
    RegisterSessionBrowser();
}
