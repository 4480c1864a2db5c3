/*
 * Chooses which base class filters a key by whether a text entry exists.
 */
#include "widgets/chooser_box.h"

int ChooserBox::GTKIMFilterKeypress(GdkEventKey* event) const
{
    if (!GetEntry())
        return wxWindow::GTKIMFilterKeypress(event);
    return wxBitmapComboBox::GTKIMFilterKeypress(event);
}
