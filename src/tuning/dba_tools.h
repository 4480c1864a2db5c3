#pragma once
// The frame commands of the DBA tools: Storage Admin (6091), Job Manager
// (6097), SQL*Plus (6098) and the Help menu's web pages (6102-6104).
void RegisterDbaTools();
