/*
 * Fills a property grid with a tree built from a database value and its column description, walked
 * side by side, and opens a viewer on rows that stand for large objects. PopulateProperty recurses
 * into nested objects and collection elements, while m_current tells Add which row receives the
 * next one. Large-object and file rows keep a raw pointer to their child value as client data, and
 * OnButtonClick reads it on a later click, so the value tree must live as long as those rows can
 * be clicked.
 */
#include "worksheet/object_viewer.h"

#include <wx/button.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>

#include "widgets/image_editor.h"

wxIMPLEMENT_DYNAMIC_CLASS2(wxTestStringProperty, wxLongStringProperty, wxLongStringProperty);

wxTestStringProperty::wxTestStringProperty(const wxString& label, const wxString& name, const wxString& value)
    : wxLongStringProperty(label, name, value)
{
}

// The match is on the exact text: "(CLOB)" gives OCI_CLOB, while "(BLOB)", "(FILE)" and anything
// else fall to OCI_BLOB.
kxQuery::queryDescribe LobDescriptionFor(const wxString& shownText)
{
    kxQuery::queryDescribe description;
    description.m_type = OCI_CDT_LOB;
    // Files hold bytes as BLOBs do; only a CLOB is text.
    description.m_subType = shownText == "(CLOB)" ? OCI_CLOB : OCI_BLOB;
    return description;
}

bool wxTestStringProperty::OnButtonClick(wxPropertyGrid* grid, wxString& value)
{
    // The value comes from the grid's selected row, not from this property; with no grid or no
    // selection the text is left untouched.
    wxPGProperty* selected = grid ? grid->GetSelection() : nullptr;
    if (!selected)
        return true;
    kxQuery::queryDescribe description = LobDescriptionFor(selected->GetValueAsString());
    auto* lob = static_cast<kxWValue*>(selected->GetClientData());
    // A file value's bytes are not read with the row: its child is the name.
    kxWValue shown = lob ? *lob : kxWValue();
    // A "(FILE)" row arrives here as OCI_BLOB although its child is plain text; a value that is
    // neither binary nor null is therefore switched to OCI_CLOB.
    if (!shown.isBinary() && !shown.isNull())
        description.m_subType = OCI_CLOB;
    // The viewer changes no value: an editable editor would take typing,
    // a Load or a Clear only to drop them.
    ImageEditor editor(description, &shown, true, nullptr, "BLOB Editor");
    editor.ShowModal();
    value = selected->GetValueAsString();
    return true;
}

bool wxTestStringProperty::DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value)
{
    wxString text = value.GetString();
    OnButtonClick(grid, text);
    return false;  // nothing is written back
}

kxDisplayObjsDlg::kxDisplayObjsDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos)
    : wxDialog(parent, id, title, pos, wxSize(350, 450), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_grid = new wxPropertyGrid(this, 6000, wxDefaultPosition, wxDefaultSize,
                                wxPG_BOLD_MODIFIED | wxPG_DEFAULT_STYLE | wxBORDER_SUNKEN);
    top->Add(m_grid, 1, wxEXPAND | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(5, 5, 1);
    row->Add(new wxButton(this, wxID_CANCEL, wxGetTranslation("&Close")), 0, wxALL, 5);
    top->Add(row, 0, wxEXPAND);
    SetSizer(top);
    Layout();
}

wxPGProperty* kxDisplayObjsDlg::Add(wxPGProperty* property)
{
    // With no current row the property goes under the grid's root, that is, at the top level.
    return m_grid->AppendIn(m_current ? m_current : m_grid->GetRoot(), property);
}

// A null value returns before Freeze, so each Freeze is matched by a Thaw, in the recursive calls
// too.
void kxDisplayObjsDlg::PopulateProperty(kxWValue* value, kxQuery::queryDescribe& description)
{
    if (!value)
        return;
    m_grid->Freeze();
    const std::vector<kxWValue*>& children = value->children();
    if (description.m_type == OCI_CDT_OBJECT || description.m_type == OCI_CDT_REF) {
        // Values and descriptions are paired by position and the shorter list ends the loop: three
        // values with two descriptions give two rows.
        for (size_t j = 0; j < children.size() && j < description.m_children.size(); ++j) {
            kxWValue* child = children[j];
            kxQuery::queryDescribe& d = description.m_children[j];
            if (d.m_type == OCI_CDT_FILE) {
                Add(new wxTestStringProperty(d.m_colName, wxPG_LABEL, "(FILE)"))->SetClientData(child);
            } else if (d.m_type == OCI_CDT_OBJECT) {
                // The category becomes the current row before the recursion, so the attributes of
                // the nested object land under it.
                m_current = Add(new wxPropertyCategory(d.m_colName, wxPG_LABEL));
                PopulateProperty(child, d);
                m_current = nullptr;
            } else if (d.m_type == OCI_CDT_LOB) {
                Add(new wxTestStringProperty(d.m_colName, wxPG_LABEL, d.m_subType == OCI_BLOB ? "(BLOB)" : "(CLOB)"))
                    ->SetClientData(child);
            } else {
                Add(new wxStringProperty(d.m_colName, wxPG_LABEL, child ? wxString(*child) : wxString()));
            }
        }
    } else if (description.m_type == OCI_CDT_COLLECTION && !description.m_children.empty()) {
        for (size_t j = 0; j < children.size(); ++j) {
            kxWValue* element = children[j];
            const wxString label = wxString::Format("[%i]        ", static_cast<int>(j));
            const wxString text = element ? wxString(*element) : wxString();
            // Labels repeat on every level; names must not.
            const wxString name = wxString::Format("%s%i", m_current ? m_current->GetName() : wxString(), int(j));
            wxPGProperty* row = Add(new wxStringProperty(label, name, text));
            // An element with children of its own becomes their parent row; the one element
            // description, m_children[0], serves every element.
            if (element && !element->children().empty()) {
                m_current = row;
                PopulateProperty(element, description.m_children[0]);
                m_current = nullptr;
            }
        }
        m_grid->ExpandAll();
    }
    m_grid->Thaw();
}

wxString ObjectViewerTitle(const kxQuery::queryDescribe& column)
{
    // A collection is titled by its elements: one whose element description has OCI_TIF_TABLE
    // yields "Table :" and the element's type name.
    const kxQuery::queryDescribe& d =
        column.m_type == OCI_CDT_COLLECTION && !column.m_children.empty() ? column.m_children[0] : column;
    wxString kind = "Object :";
    if (d.m_typeInfoType == OCI_TIF_TABLE)
        kind = "Table :";
    else if (d.m_typeInfoType == OCI_TIF_VIEW)
        kind = "View :";
    return kind + d.m_typeName;
}
