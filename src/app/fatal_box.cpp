#include "app/fatal_box.h"

#include <wx/app.h>
#include <wx/generic/msgdlgg.h>

#include <cstdlib>
#include <cstring>

#include "core/fatal_notice.h"
#include "core/options.h"

namespace fatal_box {

namespace {

// No user types this; it only tells the started executable what it is for.
const char* const kBoxArgument = "--vantrel-fatal-exception-box";

class BoxApp : public wxApp {
public:
    explicit BoxApp(const wxString& lines) : m_lines(lines) {}

    bool OnInit() override { return true; }

    int OnRun() override
    {
        // The toolkit's own box draws no icon.
        wxGenericMessageDialog box(nullptr, m_lines, _("Fatal Exception"),
                                   wxOK | wxICON_ERROR | wxCENTRE);
        box.ShowModal();
        return 0;
    }

private:
    wxString m_lines;
};

}  // namespace

void Arm(const char* argv0)
{
    const std::string lines =
        fatal_notice::Lines(Options::GetOption("Support.Email").ToStdString());
    // The running executable itself, even when its file was replaced since.
    fatal_notice::Set(lines, "/proc/self/exe", {argv0 ? argv0 : "vantrel", kBoxArgument});
}

bool IsBoxCommand(int argc, char** argv)
{
    return argc == 3 && std::strcmp(argv[1], kBoxArgument) == 0;
}

int Run(int argc, char** argv)
{
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return 1;
    wxString lines = wxString::FromUTF8(argv[2]);
    lines.Trim();
    wxApp::SetInstance(new BoxApp(lines));
    return wxEntry(argc, argv);
}

}  // namespace fatal_box
