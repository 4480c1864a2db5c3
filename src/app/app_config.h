#pragma once

class wxFileConfig;

// A new settings object on vantreldev.ini in the configuration folder; the
// caller owns it.
wxFileConfig* GetAppConfig();
