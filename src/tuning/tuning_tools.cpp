#include "tuning/tuning_tools.h"

#include "tuning/explain_panel.h"
#include "tuning/tkprof_dialog.h"

void RegisterTuningTools()
{
    RegisterExplainTab();
    RegisterTkprofCommand();
}
