#pragma once
// The toolkit's (GLib, GDK, GTK) criticals and warnings fail the window test
// during which they were logged: they mean a widget was laid out or used
// wrongly, even when nothing shows it yet.
#include <string>

namespace vz::test {

// Installed once by the window tests' entry point.
void CatchToolkitComplaints();

// Named in the failure of a complaint logged from now on (a step of a long
// test, such as the menu command being run); empty for none.
void SetToolkitContext(const std::string& context);

}  // namespace vz::test
