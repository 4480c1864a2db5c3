#pragma once
#include <wx/app.h>

class mainFrame;

// The application object: start-up, the exception hooks and the main frame.
class testapp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    mainFrame* GetMainFrame() const { return m_frame; }

private:
    mainFrame* m_frame = nullptr;
};

wxDECLARE_APP(testapp);

// The main frame of the running program; null before start-up made it and in
// tests, whose application object is not a testapp.
mainFrame* MainFrame();
