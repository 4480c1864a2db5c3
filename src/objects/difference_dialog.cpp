/*
 * Compares two texts, each read from a script file or extracted as DDL through a session, and
 * shows the result in a viewer or hands both to an external program. OK leads to Comparison(),
 * which reads the selected side and then the other through ReadSide() and stops at the first
 * refusal, leaving the reason in the status bar. Both sides share one layout and one set of
 * handlers, which choose m_sel or m_cmp by the button's id. Controls must exist before the session
 * boxes are filled, so Create() calls Init() ahead of Initialize(). Opened viewers are held by
 * weak references until ShowModal() ends and raises them.
 */
#include "objects/difference_dialog.h"

#include <wx/accel.h>
#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "core/frame_host.h"
#include "core/options.h"
#include "core/preferences.h"
#include "db/connection.h"
#include "db/run_program.h"
#include "diff/compare_widget.h"
#include "objects/extract.h"
#include "objects/frame_access.h"
#include "objects/open_object_dialog.h"
#include "widgets/help_display.h"

using namespace COMMOM;

wxIMPLEMENT_DYNAMIC_CLASS(kxDifferenceDlg, wxDialog);

namespace {

// These strings go through String2ObjectType() and are matched against ObjectType2String(), so
// they stay untranslated and an added entry must be a spelling both functions use. The first entry
// is the initial choice on both sides.
const char* const kTypes[] = {"TABLE",   "VIEW",         "INDEX",   "PROCEDURE", "FUNCTION",
                              "PACKAGE", "PACKAGE BODY", "TRIGGER", "SEQUENCE",  "SYNONYM",
                              "CLUSTER", "TYPE",         "TYPE BODY", "CONSTRAINT"};

// Wide enough for its two dots under GTK, where a narrower button shows none.
const wxSize PickerButtonSize(30, -1);
// A long session name or path must not stretch the dialog across the screen.
const wxSize FieldMinSize(320, -1);

// A null OptManager gives the same empty string as an unset option, and both callers take empty to
// mean that no tool is configured.
wxString CompareProgram()
{
    return OptManager ? OptManager->GetValueString(kxOptions::COMPARE_TOOL) : wxString();
}

wxString CompareSwitches()
{
    return OptManager ? OptManager->GetValueString(kxOptions::COMPARE_SWITCHES) : wxString();
}

}  // namespace

// "scott.emp" gives SCOTT and EMP; "a.b.c" gives A and B.C, since later dots stay in the name. Use
// the outputs only when the result is true: without a dot they are untouched, while ".emp" leaves
// an empty owner and EMP behind.
bool SplitSchemaObjectName(const wxString& text, wxString& owner, wxString& name)
{
    const wxString upper = text.Upper();
    const int dot = upper.Find('.');
    if (dot == wxNOT_FOUND)
        return false;
    owner = upper.Left(size_t(dot));
    name = upper.Mid(size_t(dot) + 1);
    return !owner.empty() && !name.empty();
}

std::vector<wxString> CompareToolArguments(const wxString& program, const wxString& switches,
                                           const wxString& left, const wxString& right)
{
    // The '\0' turns off wxSplit's escape character, which is a backslash by default, so
    // backslashes in a switch survive. Two blanks in a row produce an empty word, which is
    // dropped: "-a  -b" ends as program, -a, -b, left, right. Quotes have no special meaning here.
    std::vector<wxString> argv{program};
    for (const wxString& word : wxSplit(switches, ' ', '\0'))
        if (!word.empty())
            argv.push_back(word);
    argv.push_back(left);
    argv.push_back(right);
    return argv;
}

kxDifferenceDlg::kxDifferenceDlg() = default;

kxDifferenceDlg::kxDifferenceDlg(wxWindow* parent, wxWindowID id, const wxString& title)
{
    Create(parent, id, title);
    // Button events climb from the controls to the dialog, so binding here is enough. OnOKClick()
    // does not skip the event, which keeps wxDialog's own OK handling from closing the window.
    Bind(wxEVT_BUTTON, &kxDifferenceDlg::OnOKClick, this, wxID_OK);
    Bind(wxEVT_BUTTON, &kxDifferenceDlg::OnSelectFile, this, ID_SEL_FILE);
    Bind(wxEVT_BUTTON, &kxDifferenceDlg::OnSelectFile, this, ID_CMP_FILE);
    Bind(wxEVT_BUTTON, &kxDifferenceDlg::OnSelectObject, this, ID_SEL_OBJECT);
    Bind(wxEVT_BUTTON, &kxDifferenceDlg::OnSelectObject, this, ID_CMP_OBJECT);
    Bind(wxEVT_BUTTON, &kxDifferenceDlg::OnSelectSession, this, ID_SEL_SESSION);
    Bind(wxEVT_BUTTON, &kxDifferenceDlg::OnSelectSession, this, ID_CMP_SESSION);
    Bind(wxEVT_CHECKBOX, &kxDifferenceDlg::OnExternal, this, ID_EXTERNAL);
    Bind(wxEVT_BUTTON, &kxDifferenceDlg::OnHelp, this, wxID_HELP);
    // F1 comes as a menu command with the help button's id.
    Bind(wxEVT_MENU, &kxDifferenceDlg::OnHelp, this, wxID_HELP);
    // The table copies its entries, so a local variable is enough.
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
    SetAcceleratorTable(wxAcceleratorTable(1, &help));
}

bool kxDifferenceDlg::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long)
{
    // Stops command events that nothing here handles from climbing on to the parent window's
    // handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, pos, size,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER))
        return false;
    Init();
    Initialize();
    // Takes the minimum size from the sizer, so it has to follow Init(), which sets that sizer.
    // Centring comes last because it needs the final size.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// Builds one side and stores its controls in the Side struct. Each control is a child of the
// static box around it, not of the dialog, as wxWidgets wants for controls inside a
// wxStaticBoxSizer. The three ids are what the handlers later use to tell the sides apart.
void kxDifferenceDlg::BuildSide(wxSizer* top, const wxString& caption, Side& side, bool scriptOn,
                                int fileId, int objectId, int sessionId)
{
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, caption);
    wxWindow* parent = box->GetStaticBox();
    const int grow = wxGROW | wxALL;
    // The field takes all spare width and the button keeps its own. The button's parent is the
    // outer box, so the rows inside the object box, whose buttons belong to that inner box, are
    // built separately below.
    auto buttonRow = [&](wxSizer* into, wxWindow* field, int buttonId) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(field, 1, wxGROW, 0);
        row->Add(new wxButton(parent, buttonId, "..", wxDefaultPosition, PickerButtonSize, wxBU_EXACTFIT), 0,
                 wxALIGN_CENTER_VERTICAL | wxFIXED_MINSIZE, 0);
        into->Add(row, 0, grow, 2);
    };

    // wxRB_GROUP starts a new group on each side. Without it the radio buttons of both sides could
    // form one group, and a choice on one side would clear the other.
    side.scriptRadio = new wxRadioButton(parent, wxID_ANY, _("Script"), wxDefaultPosition,
                                         wxDefaultSize, wxRB_GROUP);
    side.scriptRadio->SetValue(scriptOn);
    box->Add(side.scriptRadio, 0, grow, 2);
    side.scriptText = new wxTextCtrl(parent, wxID_ANY);
    side.scriptText->SetMinSize(FieldMinSize);
    buttonRow(box, side.scriptText, fileId);
    side.objectRadio = new wxRadioButton(parent, wxID_ANY, _("Object"));
    side.objectRadio->SetValue(true);
    box->Add(side.objectRadio, 0, grow, 2);

    auto* objectBox = new wxStaticBoxSizer(wxVERTICAL, parent, wxString());
    wxWindow* inner = objectBox->GetStaticBox();
    objectBox->Add(new wxStaticText(inner, wxID_STATIC, _("Session:")), 0, grow, 2);
    // Read-only, so a selection is a listed entry, whose client data is later cast to
    // kxConnection*.
    side.sessionBox = new wxComboBox(inner, wxID_ANY, wxString(), wxDefaultPosition,
                                     wxDefaultSize, 0, nullptr, wxCB_READONLY);
    side.sessionBox->SetMinSize(FieldMinSize);
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(side.sessionBox, 1, wxGROW, 0);
        row->Add(new wxButton(inner, sessionId, "..", wxDefaultPosition, PickerButtonSize, wxBU_EXACTFIT), 0,
                 wxALIGN_CENTER_VERTICAL | wxFIXED_MINSIZE, 0);
        objectBox->Add(row, 0, grow, 2);
    }
    objectBox->Add(new wxStaticText(inner, wxID_STATIC, _("Object Type:")), 0, grow, 2);
    wxArrayString types;
    for (const char* type : kTypes)
        types.Add(type);
    side.typeBox = new wxComboBox(inner, wxID_ANY, types[0], wxDefaultPosition, wxDefaultSize,
                                  types, wxCB_READONLY);
    side.typeBox->SetSelection(0);
    objectBox->Add(side.typeBox, 0, grow, 2);
    objectBox->Add(new wxStaticText(inner, wxID_STATIC, _("Schema.Object Name:")), 0, grow, 2);
    side.nameText = new wxTextCtrl(inner, wxID_ANY);
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(side.nameText, 1, wxGROW, 0);
        row->Add(new wxButton(inner, objectId, "..", wxDefaultPosition, PickerButtonSize, wxBU_EXACTFIT), 0,
                 wxALIGN_CENTER_VERTICAL | wxFIXED_MINSIZE, 0);
        objectBox->Add(row, 0, grow, 2);
    }
    box->Add(objectBox, 0, grow, 2);
    top->Add(box, 0, wxGROW | wxALL, 5);
}

int kxDifferenceDlg::ShowModal()
{
    const int result = wxDialog::ShowModal();
    // A click on this dialog (its Close, say) makes the window manager raise
    // the main frame with it, over the viewers; closed by Escape, nothing
    // moved. Each viewer is raised in turn, so the last one ends on top.
    for (wxWeakRef<wxWindow>& viewer : m_viewers)
        if (viewer)
            viewer->Raise();
    // This drops the references only; the windows stay open. A later run then raises just the
    // viewers it opened itself.
    m_viewers.clear();
    return result;
}

void kxDifferenceDlg::Init()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    BuildSide(top, _("Selected Object"), m_sel, true, ID_SEL_FILE, ID_SEL_OBJECT, ID_SEL_SESSION);
    BuildSide(top, _("Compare Againt"), m_cmp, false, ID_CMP_FILE, ID_CMP_OBJECT, ID_CMP_SESSION);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_HELP, _("&Help")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_externalCheck = new wxCheckBox(this, ID_EXTERNAL, _("External tool"));
    buttons->Add(m_externalCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // A stretching spacer that pushes Close and OK to the right edge.
    buttons->Add(5, 5, 1, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Close")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(buttons, 0, wxGROW | wxALL, 2);

    // A dialog has no status bar slot as a frame has, so the bar is laid out as an ordinary child
    // at the bottom of the sizer.
    m_statusBar = new wxStatusBar(this, wxID_ANY, wxST_SIZEGRIP | wxNO_BORDER);
    m_statusBar->SetFieldsCount(1);
    top->Add(m_statusBar, 0, wxGROW | wxRIGHT | wxTOP | wxBOTTOM, 2);
    SetSizer(top);
}

// Refilling discards the current selections, so a caller that wants them kept must save and
// restore them, as OnSelectSession() does. Without a frame both boxes end up empty, and picking or
// extracting an object is then refused for want of a session.
void kxDifferenceDlg::Initialize()
{
    kxFrameHost* frame = ObjectsFrame();
    for (Side* side : {&m_sel, &m_cmp}) {
        side->sessionBox->Clear();
        if (frame)
            frame->MirrorAllConnection(side->sessionBox);
    }
}

void kxDifferenceDlg::Status(const wxString& text)
{
    m_statusBar->SetStatusText(text);
}

void kxDifferenceDlg::OnSelectFile(wxCommandEvent& event)
{
    Side& side = event.GetId() == ID_SEL_FILE ? m_sel : m_cmp;
    // wxFD_CHANGE_DIR moves the working directory of the whole process to the chosen folder.
    wxFileDialog dialog(this, _("Open File(s)"), wxString(), wxString(),
                        Options::GetOption("FileFilter"), wxFD_OPEN | wxFD_CHANGE_DIR);
    if (dialog.ShowModal() != wxID_OK)
        return;
    side.scriptRadio->SetValue(true);
    side.scriptText->SetValue(dialog.GetPath());
}

void kxDifferenceDlg::OnSelectObject(wxCommandEvent& event)
{
    Side& side = event.GetId() == ID_SEL_OBJECT ? m_sel : m_cmp;
    const int selected = side.sessionBox->GetSelection();
    if (selected == wxNOT_FOUND) {
        Status(_("Log in to a session first"));
        return;
    }
    auto* session = static_cast<kxConnection*>(side.sessionBox->GetClientData(unsigned(selected)));
    // The picker opens on the type now shown in the type box and works through this side's
    // session.
    kxOpenDb dialog(session, String2ObjectType(side.typeBox->GetValue()), HostWindow(),
                    USEBY_SELECT, -1, _("Select Object"), wxDefaultPosition, wxSize(650, 450),
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // A constraint comes back as its kind ("Primary Key"), which the type
    // box does not list: it is extracted as a constraint.
    const wxString type = ObjectType2String(dialog.m_info.type);
    side.typeBox->SetValue(side.typeBox->FindString(type, true) == wxNOT_FOUND ? wxString("CONSTRAINT")
                                                                               : type);
    // The picked names and the text built from them must be stored together: ReadSide() trusts the
    // names only while the name box still equals pickedText.
    side.picked = dialog.m_info;
    side.pickedText = wxString::Format("%s.%s", dialog.m_info.owner, dialog.m_info.name);
    side.nameText->SetValue(side.pickedText);
}

void kxDifferenceDlg::OnSelectSession(wxCommandEvent& event)
{
    kxFrameHost* frame = ObjectsFrame();
    if (!frame)
        return;
    // Count and selections are saved first because Initialize() empties and refills both boxes.
    const unsigned before = m_sel.sessionBox->GetCount();
    const int sel = m_sel.sessionBox->GetSelection();
    const int cmp = m_cmp.sessionBox->GetSelection();
    frame->DoLogin();
    Initialize();
    // A cancelled login leaves the count as it was, and both sides just get their old selection
    // back. If the count goes from 2 to 3, the clicked side moves to index 2, the last entry being
    // taken as the new session, and the other side keeps its choice.
    const bool grew = m_sel.sessionBox->GetCount() > before;
    Side& clicked = event.GetId() == ID_SEL_SESSION ? m_sel : m_cmp;
    m_sel.sessionBox->SetSelection(sel);
    m_cmp.sessionBox->SetSelection(cmp);
    if (grew)
        clicked.sessionBox->SetSelection(int(clicked.sessionBox->GetCount()) - 1);
}

void kxDifferenceDlg::OnExternal(wxCommandEvent& event)
{
    // Only ticking the box is tested. SetValue() sends no checkbox event, so taking the tick back
    // does not call this handler again.
    if (m_externalCheck->GetValue() && CompareProgram().empty()) {
        Status(_("External Comparison Tool doesn't setup(See Options Menu)"));
        m_externalCheck->SetValue(false);
    }
    event.Skip();
}

void kxDifferenceDlg::OnHelp(wxCommandEvent&)
{
    kxFrameHost* frame = ObjectsFrame();
    if (frame)
        ShowHelpPage(frame->GetHelp(), "vantrel_difference.htm", this);
}

void kxDifferenceDlg::OnOKClick(wxCommandEvent&)
{
    // The closing text is written on success only, so after a refusal the reason set further down
    // stays readable.
    wxBusyCursor busy;
    if (Comparison())
        Status(_("Complete .."));
}

// A script side fills in the file name alone and leaves ddl empty; the file is not opened here. An
// object side goes through name, type and session before it extracts, so a badly formed name is
// reported before a missing session.
bool kxDifferenceDlg::ReadSide(Side& side, bool external, const wxString& emptyMessage,
                               wxString& file, wxString& ddl)
{
    if (side.scriptRadio->GetValue()) {
        file = side.scriptText->GetValue();
        if (file.empty()) {
            Status(emptyMessage);
            side.scriptText->SetFocus();
            return false;
        }
        return true;
    }
    kxObjectInfo info;
    const wxString text = side.nameText->GetValue();
    // After picking Scott.MyTab the untouched text gives exactly Scott and MyTab. Once it is
    // edited to Scott.MyTab2, it is split and upper-cased to SCOTT and MYTAB2.
    if (!side.pickedText.empty() && text == side.pickedText) {
        info.owner = side.picked.owner;
        info.name = side.picked.name;
    } else if (!SplitSchemaObjectName(text, info.owner, info.name)) {
        Status(_("Object name must in \"Schema.Name\" Format.."));
        side.nameText->SetFocus();
        return false;
    }
    // The type is taken from the box even for a picked object, so changing it after the pick takes
    // effect.
    info.type = String2ObjectType(side.typeBox->GetValue());
    const int selected = side.sessionBox->GetSelection();
    auto* session = selected == wxNOT_FOUND
                        ? nullptr
                        : static_cast<kxConnection*>(side.sessionBox->GetClientData(unsigned(selected)));
    if (!session) {
        Status(_("Log in to a session first"));
        return false;
    }
    kxExtract extract(session);
    // An external program can only read files, so the DDL is written to one for it; the built-in
    // viewer gets the text from memory. The results are copied out below because the extractor
    // ends with this function.
    if (!extract.ExtractDDL(info, external ? kxExtract::EXT_FILE : kxExtract::EXT_MEMORY)) {
        Status(wxString::Format(_("Error Extract object %s"), text));
        return false;
    }
    ddl = extract.m_ddl;
    file = extract.m_target;
    Status(_("Extract File 1 .."));
    return true;
}

bool kxDifferenceDlg::Comparison()
{
    Status(_("Start processing .."));
    const bool external = m_externalCheck->GetValue();
    wxString leftFile, leftDdl, rightFile, rightDdl;
    if (!ReadSide(m_sel, external, _("Selected object is Empty"), leftFile, leftDdl))
        return false;
    if (!ReadSide(m_cmp, external, _("Compare Againt is Empty"), rightFile, rightDdl))
        return false;
    if (external) {
        // Reset only once both sides have been read: a refusal above leaves the previous viewer in
        // place.
        m_lastViewer = nullptr;
        return ExecuteExternalTool(leftFile, rightFile);
    }
    const bool leftScript = m_sel.scriptRadio->GetValue();
    const bool rightScript = m_cmp.scriptRadio->GetValue();
    // A side's DDL is empty exactly when it is a script, as far as this choice is concerned. With
    // a script on the left and an object on the right, the engine gets the left path and the right
    // text, hence cmpTextOrFile.
    const cmpMethod method = leftScript && rightScript     ? cmpFiles
                             : !leftScript && !rightScript ? cmpStrings
                                                           : cmpTextOrFile;
    // Not deleted here: the pointer is passed to the viewer, which stays open after this function
    // returns. The file names must be set before compare(), and store_diff() follows it.
    auto* engine = new CmpMgr();
    engine->m_leftFile = leftFile;
    engine->m_rightFile = rightFile;
    engine->compare(method, leftDdl, rightDdl);
    engine->store_diff();
    // The null parent makes the viewer a top-level window, so closing this dialog does not destroy
    // it.
    m_lastViewer = new CompareWidget(engine, nullptr, -1, wxDefaultPosition, wxSize(600, 500),
                                     wxDEFAULT_FRAME_STYLE);
    m_viewers.emplace_back(m_lastViewer.get());
    return true;
}

bool kxDifferenceDlg::ExecuteExternalTool(const wxString& left, const wxString& right)
{
    Status(_("Lauch external comparison tool .."));
    // Checked again although OnExternal() does so, because the option can change after the box is
    // ticked and this method can be called directly.
    const wxString program = CompareProgram();
    if (program.empty()) {
        Status(_("External Comparison Tool doesn't setup(See Options Menu)"));
        return false;
    }
    const std::vector<wxString> argv = CompareToolArguments(program, CompareSwitches(), left, right);
    const long pid = StartProgramProcess(argv);
    if (pid == 0) {
        // The joined text is for the message only. It has no quoting, so a path with blanks cannot
        // be told from two arguments in it.
        wxString shown;
        for (const wxString& arg : argv)
            shown += (shown.empty() ? "" : " ") + arg;
        wxLogError(_("Execution of '%s' failed."), shown);
        return false;
    }
    Status(wxString::Format(_("Process %ld lauched"), pid));
    return true;
}
