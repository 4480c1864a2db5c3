#pragma once
// Opening schema objects in editor tabs and creating new ones: the table
// from object type to editor, the already-open test and the factories. The
// schema tree, the object lists and the frame call these; the editors plug
// in by registering their maker under their class name.
#include <wx/string.h>

#include <functional>

#include "core/object_info.h"

class kxObjectPanel;
class wxClassInfo;
class wxWindow;

// The choices of the create-object dialog that shape a new editor.
struct NewObjectOptions {
    int organization = 0; // tables: 0 heap, 1 index-organized, 2 clustered, 3 external
    int partitioning = 0; // tables: 0 none, 1 range, 2 hash, 3 composite, 4 list
    bool objectTable = false;
    int temporary = 0;   // 0 permanent, 1 rows kept for the transaction, 2 for the session
    int clusterKind = 0; // 0 index, 1 hash, 2 single-table hash
};

// Builds an editor as a child of the session notebook; the record's status
// tells whether it loads the object (0) or prepares create mode (1).
using ObjectEditorMaker = std::function<kxObjectPanel*(
    wxWindow* notebook, const COMMOM::kxObjectInfo& info, const NewObjectOptions& options)>;

// Editors register themselves once, at start-up, under the class name of the
// type table with the run-time class of their panels (which the already-open
// test matches pages against); a later registration replaces the earlier one.
void RegisterObjectEditor(const wxString& className, wxClassInfo* panelClass,
                          ObjectEditorMaker maker);
// The directory dialog, shown instead of an editor for a new directory.
void RegisterDirectoryDialog(std::function<void(wxWindow* parent)> show);

// One row of the type-to-editor table.
struct ObjectEditorRow {
    const char* className;     // the editor class, as registered
    const char* kindName;      // for the message while that editor is missing
    const char* createCaption; // title of the create-object dialog
    bool opens;                // opened by OpenObjectOnTab (not only created)
};

// Procedures, functions, packages, types and their bodies: the kinds of the
// stored-code editor.
bool IsStoredProgramType(COMMOM::ObjectType type);

// The row of a type; null for a type that no editor shows.
const ObjectEditorRow* EditorRowOf(COMMOM::ObjectType type);

// Selects the first page of the current session notebook that is of that
// panel class (or derived from it) and shows an object of the same owner and
// name; false when there is none. The type is not compared, so a package
// body finds the tab of its specification.
bool IsOpenedOnTab(wxClassInfo* panelClass, COMMOM::kxObjectInfo info);
bool IsOpenedOnTab(const wxString& className, const COMMOM::kxObjectInfo& info);

// Opens the editor of an existing object in the current session notebook,
// or selects the tab that already shows it. Types without an editor do
// nothing; a kind whose editor is not built into the program says so.
void OpenObjectOnTab(const COMMOM::kxObjectInfo& info);

// Builds the editor of a row and adds it to the current session notebook;
// false (after telling the user) when its editor is missing.
bool AddEditorTab(const ObjectEditorRow& row, const COMMOM::kxObjectInfo& info,
                  const NewObjectOptions& options);
