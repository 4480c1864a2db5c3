/*
 * Provides the dialogs for directories, libraries and queues, along with the helpers they share
 * for layout, checks, clipboard and running a statement. Each dialog builds its SQL from its own
 * fields, either to copy it or to run it through RunDialogStatement, and closes with OK only when
 * nothing had to be run or the run succeeded. An existing object has its identifying fields
 * locked. Button ids are local to a dialog: 6000 is browse for directories and libraries but copy
 * for queues.
 */
#include "objects/object_dialogs.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/datetime.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include "core/message_manager.h"
#include "db/connection.h"
#include "db/query.h"
#include "objects/frame_access.h"
#include "objects/panel_parts.h"
#include "widgets/database_wait.h"

namespace {

// Does nothing when the clipboard cannot be opened, for instance while another program holds it.
void CopyText(const wxString& text)
{
    if (wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}

// The message is passed untranslated and looked up here, so callers hand in the plain English
// text.
void Missing(wxWindow* parent, const char* what)
{
    wxMessageBox(wxGetTranslation(what), wxGetTranslation("Information"), wxOK | wxCENTRE, parent);
}

// The Ok / Cancel row with Copy SQL on the left.
wxBoxSizer* ButtonRow(wxWindow* parent, int copyId, const char* cancel, wxButton** ok)
{
    // The new OK button is handed back through ok, which must not be null, so that a caller can
    // enable and disable it later.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(parent, copyId, wxGetTranslation("Copy SQL")), 0, wxALL, 5);
    // The stretching space takes up the spare width, which keeps Copy SQL at the left and the
    // other two buttons at the right.
    row->AddStretchSpacer();
    *ok = new wxButton(parent, wxID_OK, wxGetTranslation("&Ok"));
    row->Add(*ok, 0, wxALL, 5);
    row->Add(new wxButton(parent, wxID_CANCEL, wxGetTranslation(cancel)), 0, wxALL, 5);
    return row;
}

// The "Path:" row with its browse button (6000).
wxTextCtrl* AddPathRow(wxWindow* parent, wxFlexGridSizer* grid)
{
    // Adds exactly three cells (label, field, button), so the grid needs three columns and the row
    // must start at its first column.
    auto* path = new wxTextCtrl(parent, wxID_ANY);
    grid->Add(new wxStaticText(parent, wxID_ANY, wxGetTranslation("Path:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(path, 1, wxEXPAND);
    // As narrow as the theme lets a button be.
    grid->Add(new wxButton(parent, 6000, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
    return path;
}

// The grid above the button row, laid out and centred.
void FinishLayout(wxDialog* dialog, wxFlexGridSizer* grid)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxEXPAND | wxALL, 5);
    // ButtonRow requires a place for the button; the dialogs laid out here have no further use for
    // it.
    wxButton* ok = nullptr;
    column->Add(ButtonRow(dialog, 6001, "&Cancel", &ok), 0, wxEXPAND);
    // The sizer has to be attached before Layout can place the controls, and centring comes last,
    // once they are placed.
    dialog->SetSizer(column);
    dialog->Layout();
    dialog->Centre(wxBOTH);
}

// Reports a missing path, then a missing name; true when both are there.
bool HasNameAndPath(wxWindow* dialog, const wxTextCtrl* name, const wxTextCtrl* path)
{
    // The path is tested first, so with both fields empty the user sees just the message about the
    // path.
    if (path->GetValue().empty()) {
        Missing(dialog, "Please Enter path");
        return false;
    }
    if (name->GetValue().empty()) {
        Missing(dialog, "Please Enter name");
        return false;
    }
    return true;
}

}  // namespace

// Runs one statement with optional bind values and returns true on success. A missing session and
// a database error are both logged here, so a caller only has to stay open when it gets false.
bool RunDialogStatement(wxWindow* parent, const wxString& sql, std::vector<kxWValue> values)
{
    kxConnection* session = CurrentSession();
    if (!session) {
        LogSessionError(wxGetTranslation("No session is open."));
        return false;
    }
    try {
        kxValueList binds(values.begin(), values.end());
        // The query object is made and dropped inside the callback because no rows are read from
        // it. The callback works on local variables by reference.
        database_wait::Run(parent, *session, [&] { kxQuery run(session, sql, binds); });
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return false;
    }
    return true;
}

// A non-empty name means an existing directory: the name is locked and only the path can be
// changed. With an empty name both fields start blank for a new one.
DirectoryDlg::DirectoryDlg(wxString& name, wxString& path, wxWindow* parent, int id, const wxString& caption,
                           const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style, "dialog"), m_name(name), m_path(path)
{
    Init();
    if (!name.empty()) {
        m_nameBox->ChangeValue(name);
        m_nameBox->Disable();
        m_pathBox->ChangeValue(path);
    }
    Bind(wxEVT_BUTTON, &DirectoryDlg::OnOKClick, this, wxID_OK);
    Bind(wxEVT_BUTTON, &DirectoryDlg::OnSelectDir, this, 6000);
    Bind(wxEVT_BUTTON, &DirectoryDlg::OnSend, this, 6001);
}

// Two rows of three cells: name and path, each with its label. The middle column takes the spare
// width.
void DirectoryDlg::Init()
{
    auto* grid = new wxFlexGridSizer(2, 3, 5, 5);
    grid->AddGrowableCol(1);
    grid->SetFlexibleDirection(wxBOTH);
    m_nameBox = new wxTextCtrl(this, wxID_ANY);
    m_nameBox->SetMinSize(wxSize(200, -1));
    grid->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("Name:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_nameBox, 1, wxEXPAND);
    // Fills the third cell of the name row; without it the path label would slip into the place
    // above the browse button.
    grid->AddStretchSpacer();
    m_pathBox = AddPathRow(this, grid);
    FinishLayout(this, grid);
    // Fits the dialog to its content and makes that size the smallest the user can drag it to.
    GetSizer()->SetSizeHints(this);
}

wxString DirectoryDlg::GetDirPath() const
{
    return m_pathBox->GetValue();
}

// Both running and copying use this text, so what is copied matches what OK would run for the same
// fields.
wxString DirectoryDlg::buildSQL() const
{
    return DirectoryStatement(m_nameBox->GetValue(), m_pathBox->GetValue());
}

void DirectoryDlg::OnOKClick(wxCommandEvent&)
{
    if (!HasNameAndPath(this, m_nameBox, m_pathBox))
        return;
    // An unchanged path needs no statement, so the dialog just closes. If it was "/u01/a" and
    // still is, nothing runs; changed to "/u01/b", the statement runs, and on failure the dialog
    // stays open with the input kept.
    if (m_pathBox->GetValue() != m_path && !RunDialogStatement(this, buildSQL()))
        return;
    EndModal(wxID_OK);
}

void DirectoryDlg::OnSelectDir(wxCommandEvent&)
{
    wxDirDialog chooser(this, wxGetTranslation("Select a directory"), wxString(),
                        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxDefaultPosition, wxDefaultSize, "wxDirCtrl");
    // A cancelled chooser leaves the typed path as it was.
    if (chooser.ShowModal() == wxID_OK && !chooser.GetPath().empty())
        m_pathBox->SetValue(chooser.GetPath());
}

void DirectoryDlg::OnSend(wxCommandEvent&)
{
    // The semicolon is for pasting into a script. The statement run by OnOKClick goes without it,
    // as Oracle does not accept one at the end of a plain SQL statement.
    CopyText(buildSQL() + ";");
}

// For an existing library, locks owner and name and reads the file path from the dictionary. The
// size argument is ignored in favour of a fixed 430 by 155.
LibraryDlg::LibraryDlg(wxString& owner, wxString& name, wxWindow* parent, int id, const wxString& caption,
                       const wxPoint& pos, const wxSize&, long style)
    : wxDialog(parent, id, caption, pos, wxSize(430, 155), style), m_name(name), m_owner(owner)
{
    Init();
    if (!name.empty()) {
        m_ownerBox->ChangeValue(owner);
        m_nameBox->ChangeValue(name);
        m_ownerBox->Disable();
        m_nameBox->Disable();
        // Without a session the lookup is skipped and the path field starts out empty.
        kxConnection* session = CurrentSession();
        if (session) {
            wxString sql = "SELECT file_spec FROM SYS.ALL_LIBRARIES WHERE owner = :own<CHAR[31]> AND "
                           "library_name = :name<CHAR[31]>";
            // Users who may read the DBA views get them instead; the search text has to match the
            // view name in the query above.
            if (session->UseDbaViews())
                sql.Replace("SYS.ALL_LIBRARIES", "SYS.DBA_LIBRARIES");
            try {
                kxValueList keys{kxWValue(owner), kxWValue(name)};
                kxQuery query(session, sql, keys);
                while (!query.eof())
                    m_fileSpec = query.readValue();
            } catch (const kxConnection::exception& e) {
                // A failed lookup is logged, and the dialog opens all the same with whatever
                // m_fileSpec holds.
                LogSessionError(e);
            }
        }
        // m_fileSpec stays behind as the starting value that OnOKClick compares the field with.
        m_pathBox->ChangeValue(m_fileSpec);
    }
    Bind(wxEVT_BUTTON, &LibraryDlg::OnOKClick, this, wxID_OK);
    Bind(wxEVT_BUTTON, &LibraryDlg::OnSelectDir, this, 6000);
    Bind(wxEVT_BUTTON, &LibraryDlg::OnSend, this, 6001);
}

// The same grid as in DirectoryDlg with an owner row on top. The spacers fill the third cell of
// the rows that have no button.
void LibraryDlg::Init()
{
    auto* grid = new wxFlexGridSizer(3, 3, 5, 5);
    grid->AddGrowableCol(1);
    m_ownerBox = new wxTextCtrl(this, wxID_ANY);
    m_nameBox = new wxTextCtrl(this, wxID_ANY);
    m_nameBox->SetMinSize(wxSize(200, -1));
    grid->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("Owner:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_ownerBox, 1, wxEXPAND);
    grid->AddStretchSpacer();
    grid->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation("Name:")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_nameBox, 1, wxEXPAND);
    grid->AddStretchSpacer();
    m_pathBox = AddPathRow(this, grid);
    FinishLayout(this, grid);
}

wxString LibraryDlg::buildSQL() const
{
    return LibraryStatement(m_ownerBox->GetValue(), m_nameBox->GetValue(), m_pathBox->GetValue());
}

void LibraryDlg::OnOKClick(wxCommandEvent&)
{
    if (!HasNameAndPath(this, m_nameBox, m_pathBox))
        return;
    // The statement runs only when the path differs from the one read at opening; for a new
    // library m_fileSpec is empty, so any path entered counts as a change.
    if (m_pathBox->GetValue() != m_fileSpec && !RunDialogStatement(this, buildSQL()))
        return;
    EndModal(wxID_OK);
}

void LibraryDlg::OnSelectDir(wxCommandEvent&)
{
    // The chooser opens in the folder of the stored path, drive included: on Windows,
    // "C:\libs\a.dll" gives "C:\libs". It starts from the stored path, not from what has been
    // typed since.
    wxFileName spec(m_fileSpec);
    wxFileDialog chooser(this, wxGetTranslation("Choose File"), spec.GetPath(wxPATH_GET_VOLUME), m_fileSpec,
                         wxGetTranslation("All files (*.*)|*.*"), wxFD_OPEN, wxDefaultPosition, wxDefaultSize,
                         "filedlg");
    if (chooser.ShowModal() == wxID_OK && !chooser.GetPath().empty())
        m_pathBox->SetValue(chooser.GetPath());
}

void LibraryDlg::OnSend(wxCommandEvent&)
{
    // As in DirectoryDlg, the semicolon is added for the copied text alone.
    CopyText(buildSQL() + ";");
}

// Shows an existing queue and lets its retry, retention and comment settings be changed. The text
// handler is bound after the fields are filled, so loaded values do not count as edits.
QueuesDlg::QueuesDlg(wxString& owner, wxString& name, wxWindow* parent, int id, const wxString& caption,
                     const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, caption, pos, size, style), m_name(name), m_ownerName(owner)
{
    SetTitle(wxGetTranslation("Queue: ") + owner + "." + name);
    Init();
    m_modified = false;
    PopulateInfo();
    Bind(wxEVT_TEXT, &QueuesDlg::OnTextChanged, this);
    Bind(wxEVT_BUTTON, &QueuesDlg::OnCopy, this, 6000);
    Bind(wxEVT_BUTTON, &QueuesDlg::OnOKClick, this, wxID_OK);
}

// Builds the Info page with the fields and the SQL page with the statement, then sizes the dialog
// so that both the content and the requested size fit.
void QueuesDlg::Init()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    auto* info = new wxPanel(notebook);
    auto* bag = new wxGridBagSizer(5, 5);
    // Each control makes its own copy of a validator, so this local one can serve several boxes
    // and go out of scope.
    wxTextValidator numeric(wxFILTER_NUMERIC);
    auto label = [&](const char* text, int row, int col) {
        bag->Add(new wxStaticText(info, wxID_ANY, wxGetTranslation(text)), wxGBPosition(row, col), wxDefaultSpan,
                 wxALIGN_CENTER_VERTICAL);
    };
    // Makes a field in the given cell; number adds the digit filter and span widens the field over
    // several columns.
    auto box = [&](int row, int col, bool number, int span = 1) {
        auto* text = number ? new wxTextCtrl(info, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, numeric)
                            : new wxTextCtrl(info, wxID_ANY);
        bag->Add(text, wxGBPosition(row, col), wxGBSpan(1, span), wxEXPAND);
        return text;
    };
    label("Owner:", 0, 0);
    m_owner = box(0, 1, false);
    m_owner->SetMinSize(wxSize(150, -1));
    label("Max retries", 0, 2);
    m_maxRetries = box(0, 3, true);
    label("Name:", 1, 0);
    m_nameBox = box(1, 1, false);
    label("Retry delay (sec):", 1, 2);
    m_retryDelay = box(1, 3, true);
    label("Table Name:", 2, 0);
    m_table = box(2, 1, false);
    label("Retention time (sec):", 2, 2);
    m_retention = box(2, 3, true);
    label("Queue type:", 3, 0);
    m_type = box(3, 1, false);
    label("Comment:", 4, 0);
    // Spans columns 1 to 3, so the comment runs under the fields on the right as well.
    m_comment = box(4, 1, false, 3);
    m_comment->SetMaxLength(50);
    // The two columns that hold fields share the spare width; the label columns keep theirs.
    bag->AddGrowableCol(1);
    bag->AddGrowableCol(3);
    auto* infoSizer = new wxBoxSizer(wxVERTICAL);
    infoSizer->Add(bag, 1, wxEXPAND | wxALL, 5);
    info->SetSizer(infoSizer);
    notebook->AddPage(info, wxGetTranslation("Info"), true);
    auto* sqlPage = new wxPanel(notebook);
    auto* sqlSizer = new wxBoxSizer(wxVERTICAL);
    m_sql = new wxTextCtrl(sqlPage, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    sqlSizer->Add(m_sql, 1, wxEXPAND);
    sqlPage->SetSizer(sqlSizer);
    notebook->AddPage(sqlPage, wxGetTranslation("SQL"));
    // The notebook asks no room for its pages: it takes the Info page's, so
    // the dialog grows past its given size where the fields need it.
    const wxSize page = info->GetBestSize();
    // The tab strip's height is added because the page's best size covers only the page itself.
    notebook->SetMinSize(wxSize(page.x, page.y + notebook->GetTabCtrlHeight()));
    column->Add(notebook, 1, wxEXPAND | wxALL, 2);
    column->Add(ButtonRow(this, 6000, "Cancel", &m_ok), 0, wxEXPAND);
    // SetSizeHints below shrinks or grows the dialog to its content, so the requested size is kept
    // first and the larger value wins in each direction. For example, 500x300 requested and
    // 420x340 needed gives 500x340.
    const wxSize given = GetSize();
    SetSizer(column);
    column->SetSizeHints(this);
    wxSize size = GetSize();
    size.IncTo(given);
    SetSize(size);
    Layout();
    Centre(wxBOTH);
}

QueueSpec QueuesDlg::Spec() const
{
    QueueSpec q;
    q.owner = m_owner->GetValue();
    q.name = m_nameBox->GetValue();
    q.table = m_table->GetValue();
    q.type = m_type->GetValue();
    q.maxRetries = m_maxRetries->GetValue();
    q.retryDelay = m_retryDelay->GetValue();
    q.retention = m_retention->GetValue();
    q.comment = m_comment->GetValue();
    // The flags follow the order of the boxes array in OnTextChanged: retries, delay, retention,
    // comment. Both places must change together.
    q.maxRetriesEdited = m_edited[0];
    q.retryDelayEdited = m_edited[1];
    q.retentionEdited = m_edited[2];
    q.commentEdited = m_edited[3];
    return q;
}

// Until the first edit the SQL page shows how the queue is created; after it, the statement that
// alters it.
wxString QueuesDlg::BuildSQL() const
{
    return m_modified ? QueueAlterText(Spec()) : QueueCreateText(Spec());
}

// ChangeValue raises no text event, so refreshing the page from OnTextChanged does not call that
// handler again. The page is left read-only.
void QueuesDlg::ShowSQL()
{
    m_sql->SetEditable(true);
    m_sql->ChangeValue(BuildSQL());
    m_sql->SetEditable(false);
}

// Fills the fields from the dictionary. Without a session, or after a query error, it returns
// early and the steps behind the query do not run.
void QueuesDlg::PopulateInfo()
{
    m_owner->ChangeValue(m_ownerName);
    m_nameBox->ChangeValue(m_name);
    kxConnection* session = CurrentSession();
    if (!session)
        return;
    wxString sql = "SELECT queue_table,queue_type,max_retries,retry_delay,retention,user_comment "
                   "FROM sys.all_queues WHERE owner = :F1<CHAR[31]> AND name = :F2<CHAR[31]>";
    if (session->UseDbaViews())
        sql.Replace("sys.all_queues", "sys.dba_queues");
    try {
        kxValueList keys{kxWValue(m_ownerName), kxWValue(m_name)};
        kxQuery query(session, sql, keys);
        while (!query.eof()) {
            // Each readValue takes the next column, so these lines must keep the order of the
            // select list.
            m_table->ChangeValue(query.readValue());
            m_type->ChangeValue(query.readValue());
            m_maxRetries->ChangeValue(query.readValue());
            m_retryDelay->ChangeValue(query.readValue());
            m_retention->ChangeValue(query.readValue());
            m_comment->ChangeValue(query.readValue());
        }
    } catch (const kxConnection::exception& e) {
        LogSessionError(e);
        return;
    }
    ShowSQL();
    // Nothing has been edited yet; OnTextChanged enables the button on the first change.
    m_ok->Disable();
    // These say which queue it is and of what kind, and stay fixed; the other four fields can be
    // edited.
    for (wxTextCtrl* fixed : {m_owner, m_nameBox, m_table, m_type})
        fixed->Disable();
}

// Records which field was touched, so that Spec can tell edited values from loaded ones. A flag
// stays set even when the old value is typed back in.
void QueuesDlg::OnTextChanged(wxCommandEvent& event)
{
    wxTextCtrl* const boxes[] = {m_maxRetries, m_retryDelay, m_retention, m_comment};
    for (int i = 0; i < 4; ++i)
        if (event.GetEventObject() == boxes[i])
            m_edited[i] = true;
    // Text in the SQL box is output, not a setting, so a change there does not mark the queue as
    // modified.
    if (event.GetEventObject() == m_sql)
        return;
    m_modified = true;
    m_ok->Enable();
    // Comes after m_modified is set, because BuildSQL picks the alter text by that flag.
    ShowSQL();
}

// Copies the SQL page as it stands and, unlike the other two dialogs, adds no semicolon.
void QueuesDlg::OnCopy(wxCommandEvent&)
{
    CopyText(m_sql->GetValue());
}

void QueuesDlg::OnOKClick(wxCommandEvent&)
{
    const QueueSpec q = Spec();
    // The typing filter lets through more than digits, such as a sign or a decimal point, so the
    // numbers are checked again before anything runs. An empty result means none was rejected.
    const wxString bad = BadQueueNumber(q);
    if (!bad.empty()) {
        LogSessionError(wxString::Format(wxGetTranslation("%s is not a whole number."), bad));
        return;
    }
    // The values travel as binds; the shown text only names them.
    wxArrayString names, values;
    const wxString block = QueueAlterBlock(q, names, values);
    std::vector<kxWValue> binds;
    // The binds keep the order of values, which QueueAlterBlock fills along with the block, so
    // nothing may be sorted or dropped in between.
    for (const wxString& value : values)
        binds.emplace_back(value);
    // On failure the error is already logged, and the dialog stays open with the edits in place.
    if (RunDialogStatement(this, block, binds))
        EndModal(wxID_OK);
}
