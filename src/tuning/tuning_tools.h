#pragma once
// The tuning tools the main frame opens by command: the Explain Plan tab and
// the tkprof dialog.
void RegisterTuningTools();
