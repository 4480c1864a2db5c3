#pragma once
// A top-level window that belongs to no other window (the compare viewer)
// lives beside the program's modal dialogs rather than under them.
class wxTopLevelWindow;

// While a modal dialog runs, the toolkit holds back the input of every other
// window (mouse, wheel, keys) and ignores the window manager's close of any
// frame. A window made free-standing keeps taking its input and closes from
// its close box, Alt+F4 or the window manager even then; a window disabled
// by the program still ignores the close.
void MakeFreeStanding(wxTopLevelWindow* window);
