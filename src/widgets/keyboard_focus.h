#pragma once
// Gives the keyboard to a window a command has just opened or shown.
class wxWindow;

// Focuses `target` now and once more when its top-level window next becomes
// active, if it is not active yet: a window opened while a modal dialog (a
// file chooser) still had the activation, or a new top-level window the
// window manager activates later, otherwise got the keyboard only in name.
// The toolkit, reactivating the window, gave it back to the control that had
// it before, and typed text went nowhere until a click. The second focusing
// is dropped when the activation does not come within a few seconds, so a
// later return to the window never moves the keyboard.
void GiveKeyboard(wxWindow* target);

// The first control inside `within`, in the order the controls were made,
// that is shown, enabled and takes the keyboard: of a composite control
// (a grid, a combo with its own text) the part that takes the keys. A panel
// is no control: one whose controls are all disabled offers none. Null when
// there is none.
wxWindow* FirstKeyboardControl(wxWindow* within);
