#pragma once
// Registers the cluster, user, database link, sequence and synonym editors and the
// directory dialog with the object framework (once, at start-up).
void RegisterAccountEditors();
