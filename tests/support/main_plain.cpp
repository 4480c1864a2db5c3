// Test entry point for code that needs no display: only wxBase is set up.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion '" << cond.utf8_str().data() << "' in " << func.utf8_str().data()
        << ": " << msg.utf8_str().data();
}
}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    wxSetAssertHandler(FailOnAssert);
    // Failed file operations log through wxLog; keep them on stderr, not in boxes.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return RUN_ALL_TESTS();
}
