#pragma once
// The one rule of unsaved work: what closing asks about, what the exit and
// disconnect checks list, and what a tab's "*" shows.
class kxObjectPanel;
class wxWindow;

// An object editor whose object is new or changed and not yet applied, or
// null.
kxObjectPanel* UnappliedEditor(wxWindow* page);
// An unapplied object editor, or a worksheet whose text is modified.
bool IsUnsavedPage(wxWindow* page);
