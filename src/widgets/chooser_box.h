#pragma once
// The bitmap combo box of the object editors and dialogs. Read-only, GTK
// makes it without a text entry, and the toolkit's combo box handed every
// key to the missing entry's input method all the same: each key did
// nothing but write GLib and Gtk criticals to the terminal. Here a box
// without an entry takes its keys as any other control does (arrows choose).
#include <wx/bmpcbox.h>

class ChooserBox : public wxBitmapComboBox {
  public:
    using wxBitmapComboBox::wxBitmapComboBox;

    int GTKIMFilterKeypress(GdkEventKey* event) const override;
};
