// Loads the option files a first start writes, as start-up loads them, once
// per test program. For tests of windows that read styles and preferences;
// the test program must link the app library.
#pragma once

#include <gtest/gtest.h>

#include "app/default_texts.h"
#include "core/options.h"
#include "support/temp_dir.h"

namespace vz::test {

inline void LoadDefaultSettings()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    static TempDir dir;
    WriteFile(dir.file("Prefs.cfg"), default_texts::kPrefsCfg);
    WriteFile(dir.file("Style.cfg"), default_texts::kStyleCfg);
    WriteFile(dir.file("SQL.cfg"), default_texts::kSqlHighlighterCfg);
    Options::Initialize();
    ASSERT_TRUE(Options::LoadOptions(dir.file("Prefs.cfg")));
    ASSERT_TRUE(Options::LoadOptions(dir.file("Style.cfg")));
    ASSERT_TRUE(Options::LoadOptions(dir.file("SQL.cfg")));
}

}  // namespace vz::test
