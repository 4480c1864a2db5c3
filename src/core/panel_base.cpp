/*
 * Supplies the panel base's wxWidgets class information and the constructor that copies the
 * object's identity.
 */
#include "core/panel_base.h"

wxIMPLEMENT_ABSTRACT_CLASS(kxPanelBase, wxPanel);

kxPanelBase::kxPanelBase(wxWindow* parent, wxWindowID id, const COMMOM::kxObjectInfo& object)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel"),
      m_object(object)
{
}
