// Test entry point for window tests: a toolkit application object exists,
// its event loop is driven by the tests (see gui_helpers.h), and toolkit
// assertions become test failures instead of modal boxes, and so do its
// criticals and warnings in tests that ask for it (see toolkit_log.h).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/log.h>

#include "support/toolkit_log.h"

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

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
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxSetAssertHandler(FailOnAssert);
    vz::test::CatchToolkitComplaints();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxTheApp->CallOnInit();
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
