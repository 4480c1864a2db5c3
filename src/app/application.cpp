#include "app/application.h"

#include "app/main_frame.h"

bool testapp::OnInit()
{
    wxString title = wxString::Format("%s - v%i.%i%i", "Vantrel Zuzoridad", 2, 1, 7);
    m_frame = new mainFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                            wxDEFAULT_FRAME_STYLE | wxSUNKEN_BORDER);
    SetTopWindow(m_frame);
    m_frame->Maximize(true);
    m_frame->Show(true);
    return true;
}

int testapp::OnExit()
{
    return wxApp::OnExit();
}

mainFrame* MainFrame()
{
    auto* app = dynamic_cast<testapp*>(wxApp::GetInstance());
    return app ? app->GetMainFrame() : nullptr;
}
