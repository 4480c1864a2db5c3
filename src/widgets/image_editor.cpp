#include "widgets/image_editor.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>
#include <wx/toolbar.h>

#include "widgets/image_box.h"
#include "widgets/lob_hex.h"

namespace {

wxString BytesAsText(const void* data, size_t size)
{
    if (!size)
        return wxString();
    wxConvAuto conv;
    wxString text(static_cast<const char*>(data), conv, size);
    return text;
}

wxBitmapBundle Icon(const wxArtID& id, const wxArtClient& client, int size)
{
    return wxArtProvider::GetBitmapBundle(id, client, wxSize(size, size));
}

wxBitmapType ImageTypeFor(const wxString& path)
{
    const wxString ext = wxFileName(path).GetExt().Upper();
    if (ext == "XPM")
        return wxBITMAP_TYPE_XPM;
    if (ext == "JPG" || ext == "JPEG")
        return wxBITMAP_TYPE_JPEG;
    if (ext == "GIF")
        return wxBITMAP_TYPE_GIF;
    if (ext == "PNG")
        return wxBITMAP_TYPE_PNG;
    return wxBITMAP_TYPE_BMP;
}

}  // namespace

ImageEditor::ImageEditor(kxQuery::queryDescribe& column, kxWValue* value, bool readOnly, wxWindow* parent,
                         const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxDialog(parent, -1, title, pos, size,
               wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxMAXIMIZE_BOX | wxCLOSE_BOX),
      m_column(column), m_readOnly(readOnly)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    CreateControls();
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, ID_HELP);
    SetAcceleratorTable(wxAcceleratorTable(1, &help));
    if (value)
        m_original = *value;
    LoadValue(value);

    Bind(wxEVT_TOOL, &ImageEditor::OnLoad, this, ID_LOAD);
    Bind(wxEVT_TOOL, &ImageEditor::OnSave, this, ID_SAVE);
    Bind(wxEVT_TOOL, &ImageEditor::OnClear, this, ID_CLEAR);
    Bind(wxEVT_BUTTON, &ImageEditor::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) {}, ID_HELP);
    Bind(wxEVT_MENU, &ImageEditor::OnQuit, this, wxID_EXIT);
    Bind(wxEVT_CLOSE_WINDOW, &ImageEditor::OnWindowClose, this);
    // Typed text is the value a text LOB hands back, so its size follows the
    // typing; the control holds UTF-8, the bytes counted when it opened.
    m_text->Bind(wxEVT_STC_CHANGE, [this](wxStyledTextEvent& event) {
        event.Skip();
        if (TextEdited() && !m_changed)
            ShowSize(static_cast<size_t>(m_text->GetLength()));
    });
}

void ImageEditor::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_tools = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL);
    m_tools->SetToolBitmapSize(wxSize(24, 24));
    m_tools->AddTool(ID_LOAD, "Load", Icon(wxART_FILE_OPEN, wxART_TOOLBAR, 24), "Load");
    m_tools->AddTool(ID_SAVE, "Save As", Icon(wxART_FILE_SAVE_AS, wxART_TOOLBAR, 24), "Save");
    m_tools->AddTool(ID_CLEAR, "Clear", Icon(wxART_DELETE, wxART_TOOLBAR, 24), "Clear");
    m_tools->Realize();
    top->Add(m_tools, 0, wxEXPAND | wxALL, 2);

    m_book = new wxAuiNotebook(this, ID_BOOK, wxDefaultPosition, wxDefaultSize, wxAUI_NB_TOP);
    m_text = new wxStyledTextCtrl(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    m_text->SetWrapMode(wxSTC_WRAP_WORD);
    m_image = new wxImageBox(m_book, wxID_ANY);
    m_image->SetScale(kImageBoxFitShrink);
    m_hex = new wxStyledTextCtrl(m_book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    wxFont fixed(wxFontInfo(10).Family(wxFONTFAMILY_MODERN).FaceName("Courier New"));
    if (!fixed.IsOk() || !fixed.IsFixedWidth())
        fixed = wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
    m_hex->StyleSetFont(wxSTC_STYLE_DEFAULT, fixed);
    m_hex->StyleClearAll();
    m_hex->StyleSetForeground(wxSTC_STYLE_LINENUMBER, *wxBLACK);
    m_hex->StyleSetBackground(wxSTC_STYLE_LINENUMBER, wxColour(192, 192, 192));
    m_hex->SetMarginType(0, wxSTC_MARGIN_NUMBER);
    m_hex->SetMarginWidth(0, m_hex->TextWidth(wxSTC_STYLE_LINENUMBER, "_99999"));
    m_hex->SetEdgeMode(wxSTC_EDGE_LINE);
    m_hex->SetEdgeColumn(52);
    m_hex->SetReadOnly(true);
    m_book->AddPage(m_text, "Text", true, Icon(wxART_NORMAL_FILE, wxART_OTHER, 16));
    m_book->AddPage(m_image, "Image", false, Icon(wxART_MISSING_IMAGE, wxART_OTHER, 16));
    m_book->AddPage(m_hex, "Hex", false, Icon(wxART_EXECUTABLE_FILE, wxART_OTHER, 16));
    top->Add(m_book, 1, wxEXPAND | wxALL, 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_HELP, wxGetTranslation("&Help")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(5, 5, 1);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxGetTranslation("&Cancel")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, wxGetTranslation("&OK")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(buttons, 0, wxEXPAND);

    m_status = new wxStatusBar(this, wxID_ANY, wxSTB_SIZEGRIP);
    const int widths[] = {170, 170, -1};
    m_status->SetFieldsCount(3, widths);
    ShowSize(0);
    top->Add(m_status, 0, wxEXPAND);

    if (m_readOnly) {
        m_status->SetStatusText(wxGetTranslation("ReadOnly"), 1);
        m_tools->EnableTool(ID_LOAD, false);
        m_tools->EnableTool(ID_CLEAR, false);
        m_text->SetReadOnly(true);
    }
    SetSizer(top);
    if (GetSize().x < 500 || GetSize().y < 400)
        SetSize(wxSize(640, 480));
    Layout();
}

void ImageEditor::ShowSize(size_t bytes)
{
    m_status->SetStatusText(wxString::Format(wxGetTranslation("LOB size: %d bytes"), static_cast<int>(bytes)), 0);
}

void ImageEditor::LoadValue(kxWValue* value)
{
    const unsigned type = m_column.m_type;
    const bool binary = m_column.m_subType == 1;
    if (type == OCI_CDT_LOB || type == OCI_CDT_LONG)
        m_kind = binary ? Bytes : Text;
    else if (type == OCI_CDT_FILE)
        m_kind = Bytes;
    // Only typed text of a text value is handed back; bytes change through
    // Load and Clear alone, so their Text page takes no typing to drop.
    if (m_kind != Text)
        m_text->SetReadOnly(true);
    if (!value || value->isNull() || m_kind == Nothing)
        return;
    if (type != OCI_CDT_FILE)
        SetTitle(type == OCI_CDT_LOB ? "Lob Editor" : "Long Editor");
    if (m_kind == Text) {
        // Bytes handed in for a text value are read as its text.
        if (value->isBinary()) {
            const wxMemoryBuffer& bytes = value->kxByteArray();
            LoadText(bytes.GetDataLen() ? wxString(static_cast<const char*>(bytes.GetData()), wxConvAuto(),
                                                   bytes.GetDataLen())
                                        : wxString());
        } else {
            LoadText(*value);
        }
        return;
    }
    const wxMemoryBuffer& bytes = value->kxByteArray();
    if (!bytes.GetData() || !bytes.GetBufSize())
        return;
    // The buffer starts as the value opened, so Save from the Hex page
    // writes it and OK without a change hands it back.
    m_data = wxMemoryBuffer(bytes.GetDataLen() + 1);
    m_data.AppendData(bytes.GetData(), bytes.GetDataLen());
    LoadMemoryBuffer(m_data);
}

void ImageEditor::LoadText(const wxString& text)
{
    m_text->SetReadOnly(false);
    m_text->SetText(text);
    m_text->EmptyUndoBuffer();
    m_text->SetSavePoint();
    m_text->SetReadOnly(m_readOnly);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    m_data = wxMemoryBuffer(utf8.length() + 1);
    m_data.AppendData(utf8.data(), utf8.length());
    ShowHex(m_data);
    ShowSize(utf8.length());
    const int at = m_book->GetPageIndex(m_image);
    if (at != wxNOT_FOUND)
        m_book->RemovePage(at);
    m_image->Hide();
}

void ImageEditor::LoadMemoryBuffer(const wxMemoryBuffer& buffer)
{
    wxMemoryBuffer shared = buffer;
    const bool image = m_image->LoadMemoryBuffer(shared);
    ShowSize(buffer.GetDataLen());
    m_book->SetSelection(m_book->GetPageIndex(image ? static_cast<wxWindow*>(m_image) : m_text));
    const bool readOnly = m_text->GetReadOnly();
    m_text->SetReadOnly(false);
    m_text->SetText(BytesAsText(buffer.GetData(), buffer.GetDataLen()));
    m_text->EmptyUndoBuffer();
    m_text->SetSavePoint();
    m_text->SetReadOnly(readOnly);
    ShowHex(buffer);
}

void ImageEditor::ShowHex(const wxMemoryBuffer& buffer)
{
    m_hex->SetReadOnly(false);
    m_hex->ClearAll();
    m_hex->AppendText(LobHexText(static_cast<const unsigned char*>(buffer.GetData()), buffer.GetDataLen()));
    m_hex->SetReadOnly(true);
}

ImageEditor::Page ImageEditor::SelectedPage() const
{
    wxWindow* page = m_book->GetCurrentPage();
    return page == m_image ? ImagePage : page == m_hex ? HexPage : TextPage;
}

bool ImageEditor::HasImagePage() const
{
    return m_book->GetPageIndex(m_image) != wxNOT_FOUND;
}

bool ImageEditor::TextEdited() const
{
    return m_kind == Text && !m_readOnly && m_text->GetModify();
}

kxWValue ImageEditor::GetValue() const
{
    if (m_cleared)
        return kxWValue();
    if (m_changed)
        return kxWValue::createBinary(m_data);
    if (TextEdited())
        return kxWValue(m_text->GetText());
    return m_original;
}

bool ImageEditor::LoadFromFile(const wxString& path)
{
    wxLogNull quiet;
    wxFFile file(path, "rb");
    const wxFileOffset length = file.IsOpened() ? file.Length() : -1;
    if (length < 0) {
        wxMessageBox(wxString::Format(wxGetTranslation("Cannot read %s"), path), wxGetTranslation("Error"),
                     wxOK | wxICON_ERROR, this);
        return false;
    }
    wxMemoryBuffer bytes(static_cast<size_t>(length) + 1024);
    void* into = bytes.GetWriteBuf(static_cast<size_t>(length) + 1);
    const size_t got = length ? file.Read(into, static_cast<size_t>(length)) : 0;
    if (got != static_cast<size_t>(length) || file.Error()) {
        wxMessageBox(wxString::Format(wxGetTranslation("Cannot read %s"), path), wxGetTranslation("Error"),
                     wxOK | wxICON_ERROR, this);
        return false;
    }
    bytes.UngetWriteBuf(got);
    m_data = bytes;
    m_cleared = false;
    switch (SelectedPage()) {
    case TextPage: {
        const bool readOnly = m_text->GetReadOnly();
        m_text->SetReadOnly(false);
        m_text->SetText(BytesAsText(m_data.GetData(), m_data.GetDataLen()));
        m_text->SetReadOnly(readOnly);
        break;
    }
    case ImagePage: m_image->LoadFile(path); break;
    case HexPage: ShowHex(m_data); break;
    }
    ShowSize(got);
    m_changed = true;
    return true;
}

bool ImageEditor::SaveToFile(const wxString& path)
{
    wxLogNull quiet;
    bool ok = false;
    switch (SelectedPage()) {
    case TextPage: {
        wxFFile file(path, "wb");
        ok = file.IsOpened() && file.Write(m_text->GetText(), wxConvUTF8) && file.Close();
        break;
    }
    case ImagePage: ok = !m_image->IsEmpty() && m_image->SaveFile(path, ImageTypeFor(path)); break;
    case HexPage: {
        wxFFile file(path, "w+b");
        ok = file.IsOpened() && file.Write(m_data.GetData(), m_data.GetDataLen()) == m_data.GetDataLen() &&
             file.Close();
        break;
    }
    }
    if (!ok)
        wxMessageBox(wxString::Format(wxGetTranslation("Cannot write %s"), path), wxGetTranslation("Error"),
                     wxOK | wxICON_ERROR, this);
    return ok;
}

void ImageEditor::ClearValue()
{
    m_image->Clear();
    m_data = wxMemoryBuffer(0);
    m_cleared = true;
    m_changed = true;
    ShowSize(0);
}

void ImageEditor::OnLoad(wxCommandEvent&)
{
    const wxString path = wxFileSelector("Select File", wxString(), wxString(), wxString(),
                                         wxFileSelectorDefaultWildcardStr, wxFD_OPEN);
    if (!path.empty())
        LoadFromFile(path);
}

void ImageEditor::OnSave(wxCommandEvent&)
{
    wxString filter;
    switch (SelectedPage()) {
    case TextPage: filter = wxGetTranslation("Text file (*.txt)|*.txt|All files (*.*)|*.*"); break;
    case ImagePage:
        filter = "BMP files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg|XPM files (*.xpm)|*.xpm|GIF files (*.gif)|*.gif";
        break;
    case HexPage: filter = wxGetTranslation("All files (*.*)|*.*"); break;
    }
    const wxString path = wxFileSelector("Save File As", wxString(), wxString(), wxString(), filter,
                                         wxFD_SAVE | wxFD_OVERWRITE_PROMPT, this);
    if (!path.empty())
        SaveToFile(path);
}

void ImageEditor::OnClear(wxCommandEvent&)
{
    ClearValue();
}

void ImageEditor::OnCancel(wxCommandEvent&)
{
    if (!IsChanged()) {
        EndModal(wxID_CANCEL);
        return;
    }
    const int answer = wxMessageBox("Save changed to Table?", "Confirm", wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxYES)
        EndModal(wxID_OK);
    else if (answer == wxNO)
        EndModal(wxID_CANCEL);
}

void ImageEditor::OnQuit(wxCommandEvent&)
{
    Close(true);
}

void ImageEditor::OnWindowClose(wxCloseEvent& event)
{
    if (!IsChanged()) {
        event.Skip();
        return;
    }
    if (event.CanVeto())
        event.Veto();
}
