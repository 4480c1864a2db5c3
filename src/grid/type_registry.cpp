// Data-type registry: the default renderer and editor of each type name,
// with configured clones for names that carry parameters ("long:1,10").
#include "grid/grid.h"

namespace vzgrid {

// Gives up the registry's own reference to each object. Cells or callers that took theirs through
// GetRenderer or GetEditor keep the object alive after this. Either pointer may be null.
wxGridDataTypeInfo::~wxGridDataTypeInfo()
{
    if (m_renderer)
        m_renderer->DecRef();
    if (m_editor)
        m_editor->DecRef();
}

wxGridTypeRegistry::~wxGridTypeRegistry()
{
    for (auto* info : m_typeinfo)
        delete info;
}

// Takes over the caller's reference without an IncRef, so the caller must not DecRef what it
// passes in. A repeated name is appended, not replaced, and the search from the front keeps
// finding the earlier entry.
void wxGridTypeRegistry::RegisterDataType(const wxString& typeName, wxGridCellRenderer* renderer,
                                          wxGridCellEditor* editor)
{
    m_typeinfo.push_back(new wxGridDataTypeInfo(typeName, renderer, editor));
}

int wxGridTypeRegistry::FindRegisteredDataType(const wxString& typeName) const
{
    for (size_t i = 0; i < m_typeinfo.size(); ++i)
        if (m_typeinfo[i]->m_typeName == typeName)
            return int(i);
    return wxNOT_FOUND;
}

// Built-in types are registered on first request, so an entry made earlier under a name such as
// "long" wins over the default here.
int wxGridTypeRegistry::FindDataType(const wxString& typeName)
{
    int index = FindRegisteredDataType(typeName);
    if (index != wxNOT_FOUND)
        return index;

    if (typeName == wxT("string"))
        RegisterDataType(typeName, new wxGridCellStringRenderer, new wxGridCellTextEditor);
    else if (typeName == wxT("bool"))
        RegisterDataType(typeName, new wxGridCellBoolRenderer, new wxGridCellBoolEditor);
    else if (typeName == wxT("long"))
        RegisterDataType(typeName, new wxGridCellNumberRenderer, new wxGridCellNumberEditor);
    else if (typeName == wxT("double"))
        RegisterDataType(typeName, new wxGridCellFloatRenderer, new wxGridCellFloatEditor);
    else if (typeName == wxT("choice"))
        RegisterDataType(typeName, new wxGridCellStringRenderer, new wxGridCellChoiceEditor);
    else
        return wxNOT_FOUND;
    // Entries are only ever appended, so the new one is last and indexes handed out before stay
    // valid.
    return int(m_typeinfo.size()) - 1;
}

// For "long:1,10" the full name misses at first, "long" supplies the pair to clone, and the clones
// receive "1,10". They are stored under the full name, so the next request for it ends at the
// first look-up.
int wxGridTypeRegistry::FindOrCloneDataType(const wxString& typeName)
{
    int index = FindDataType(typeName);
    if (index != wxNOT_FOUND)
        return index;

    // Without a colon this is the whole name again, and the second look-up fails like the first.
    wxString typeNameBase = typeName.BeforeFirst(wxT(':'));
    index = FindDataType(typeNameBase);
    if (index == wxNOT_FOUND)
        return wxNOT_FOUND;

    const wxGridDataTypeInfo* base = m_typeinfo[index];
    // Cloning keeps the parameters away from the plain type, whose objects other cells may share.
    wxGridCellRenderer* renderer = base->m_renderer ? base->m_renderer->Clone() : nullptr;
    wxGridCellEditor* editor = base->m_editor ? base->m_editor->Clone() : nullptr;

    wxString params = typeName.AfterFirst(wxT(':'));
    if (renderer)
        renderer->SetParameters(params);
    if (editor)
        editor->SetParameters(params);

    RegisterDataType(typeName, renderer, editor);
    return int(m_typeinfo.size()) - 1;
}

// The returned pointer carries a new reference that the caller must release with DecRef. A bad
// index gives null.
wxGridCellRenderer* wxGridTypeRegistry::GetRenderer(int index)
{
    wxCHECK_MSG(index >= 0 && size_t(index) < m_typeinfo.size(), nullptr, wxT("bad type index"));
    wxGridCellRenderer* renderer = m_typeinfo[index]->m_renderer;
    if (renderer)
        renderer->IncRef();
    return renderer;
}

wxGridCellEditor* wxGridTypeRegistry::GetEditor(int index)
{
    wxCHECK_MSG(index >= 0 && size_t(index) < m_typeinfo.size(), nullptr, wxT("bad type index"));
    wxGridCellEditor* editor = m_typeinfo[index]->m_editor;
    if (editor)
        editor->IncRef();
    return editor;
}

}  // namespace vzgrid
