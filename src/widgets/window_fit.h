#pragma once
// Where a dialog opens and how wide a list's columns are, shared by every
// window: a dialog opens centred on the window it belongs to and wholly on
// the screen, and a list column shows its header and its values uncut.
class wxListCtrl;
class wxSplitterWindow;
class wxTopLevelWindow;
class wxTreeCtrl;
class wxWindow;

// Centres `window` on its parent's top-level window (the program's top
// window when it has none) and moves it wholly onto that window's display.
// Called before each showing, it also places a dialog kept for reuse.
void CentreOnParentWithin(wxTopLevelWindow* window);

// Widens each column of a report list to its header text and to the widest
// of the values in its first `rows` rows; a column is never narrowed, so a
// width the user or a layout gave stays when it is wide enough, and a column
// of no width stays hidden.
void FitListColumns(wxListCtrl* list, int rows = 50);

// Moves the sash of a vertically split `splitter` right until `tree`, in its
// left pane, shows the whole text of each item not hidden in a collapsed
// branch; never moves it left, and leaves the right pane at least its
// minimum width.
void FitSplitToTree(wxSplitterWindow* splitter, wxTreeCtrl* tree);

// Widens a small dialog so that the window manager's title bar shows the
// whole title beside its buttons.
void WidenToTitle(wxTopLevelWindow* window);

// Gives every page of every notebook inside `window` a size and lays it out,
// before the window first shows: the toolkit lays out the lists of pages
// not shown at the size they have, and a list of no size makes it complain.
void LayOutPages(wxWindow* window);

// For a dialog whose layout the toolkit made: gives every label narrower
// than its text its text's width and grows the dialog to hold them.
void WidenCutLabels(wxTopLevelWindow* window);

// Grows a window made at a given size to what its contents need, so that
// nothing in it is cut; never shrinks it.
void GrowToFit(wxTopLevelWindow* window);

// Widens a window so that the report list in it shows all its columns
// side by side, up to most of the screen's width; never narrows it.
void WidenToColumns(wxTopLevelWindow* window, wxListCtrl* list);
