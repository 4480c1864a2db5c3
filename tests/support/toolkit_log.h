#pragma once
// The toolkit's (GLib, GDK, GTK) criticals and warnings mean a widget was
// laid out or used wrongly, even when nothing shows it yet. A window test
// whose windows must leave the toolkit quiet holds a FailOnToolkitComplaints
// (a fixture member): while one lives, every complaint fails the running test.
#include <string>

namespace vz::test {

// Installed once by the window tests' entry point.
void CatchToolkitComplaints();

class FailOnToolkitComplaints {
public:
    FailOnToolkitComplaints();
    ~FailOnToolkitComplaints();
    FailOnToolkitComplaints(const FailOnToolkitComplaints&) = delete;
    FailOnToolkitComplaints& operator=(const FailOnToolkitComplaints&) = delete;
};

// Named in the failure of a complaint logged from now on (a step of a long
// test, such as the menu command being run); empty for none.
void SetToolkitContext(const std::string& context);

}  // namespace vz::test
