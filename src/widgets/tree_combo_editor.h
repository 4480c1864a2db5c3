#pragma once
// The Type column's editor of the table editor: a combo box whose drop-down
// is a tree of data type names (built-in, ANSI, and the database's object
// and collection types, read when their branch is first opened).
#include <wx/combo.h>
#include <wx/treectrl.h>

#include <functional>
#include <vector>

#include "grid/grid.h"

class kxConnection;

namespace typetree {
extern const char* const kBuiltIn[17];
extern const char* const kAnsi[8];
// The user types as (owner, type name) rows: owners in the order of their
// first row, a null owner as "DEFAULT".
struct UserType {
    wxString owner, name;
};
std::vector<UserType> ReadUserTypes(kxConnection* session);
}  // namespace typetree

class TreeCtrlComboPopup : public wxTreeCtrl, public wxComboPopup {
public:
    TreeCtrlComboPopup() = default;
    bool Create(wxWindow* parent) override;
    wxSize GetAdjustedSize(int minWidth, int prefHeight, int maxHeight) override;
    wxWindow* GetControl() override { return this; }
    void SetStringValue(const wxString& text) override;
    wxString GetStringValue() const override;

    // Builds the three branches under a hidden root.
    void BuildTree();
    // The session that fills "User Defined"; the frame's current one when unset.
    void SetSession(std::function<kxConnection*()> session) { m_session = std::move(session); }
    // Chooses the item as a click on its label does.
    void Choose(const wxTreeItemId& item);
    wxTreeItemId FindText(const wxTreeItemId& from, const wxString& text) const;
    wxTreeItemId UserBranch() const { return m_user; }

private:
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseClick(wxMouseEvent& event);
    void OnExpanding(wxTreeEvent& event);

    wxTreeItemId m_chosen;
    wxTreeItemId m_user;
    std::function<kxConnection*()> m_session;
    wxDECLARE_EVENT_TABLE();
};

class TreeComboEditor : public vzgrid::wxGridCellEditor {
public:
    TreeComboEditor() = default;
    void SetParameters(const wxString&) override {}
    void Create(wxWindow* parent, wxWindowID id, wxEvtHandler* evtHandler) override;
    void SetSize(const wxRect& rect) override;
    void BeginEdit(int row, int col, vzgrid::wxGrid* grid) override;
    bool EndEdit(int row, int col, vzgrid::wxGrid* grid) override;
    void Reset() override;
    vzgrid::wxGridCellEditor* Clone() const override { return new TreeComboEditor; }
    wxString GetValue() const override;

    wxComboCtrl* Combo() const { return static_cast<wxComboCtrl*>(m_control); }
    TreeCtrlComboPopup* Popup() const { return m_popup; }

private:
    wxString m_startValue;
    TreeCtrlComboPopup* m_popup = nullptr;
};
