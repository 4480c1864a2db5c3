/*
 * Holds the menus, toolbars and toolbar choices as constant tables and hands them out by
 * reference, so callers read shared data that lives as long as the program. The command identifier
 * ties the tables together: a tool and a menu item with the same number are the same command, and
 * the enable rules choose their answer by that number too. Rows spell identifiers as plain
 * numbers, so a change to the enum in the header must be repeated here by hand. The tables are
 * filled during static initialization, so a static initializer in another source file must not
 * rely on them.
 */
#include "core/command_table.h"

namespace {

// These serve menu rows only. ItemKind and ToolKind are separate scoped enums, so a toolbar row
// needs TN or TC below and would not compile with these.
constexpr ItemKind N = ItemKind::Normal;
constexpr ItemKind C = ItemKind::Check;

// Separators all carry identifier 0, as does the row that ends a submenu. Code that walks a menu
// must therefore test the kind, not the identifier, to tell commands from layout rows.
MenuItemDef Sep()
{
    return {0, "", "", ItemKind::Separator, "", ""};
}

// Defined before kMenus because that table copies it while it is being initialized, and objects in
// one source file are initialized from top to bottom. The identifiers 6010 to 6021 are exactly the
// range EditRule answers for; a new item numbered outside it would fall under another rule or
// under none.
const MenuDef kEdit{"&Edit",
                    {
                        {6010, "Undo", "CTRL-Z", N, "Undo", "undo"},
                        {6011, "Redo", "CTRL-Y", N, "Redo", "redo"},
                        Sep(),
                        {6012, "Cut", "CTRL-X", N, "", "cut"},
                        {6013, "Copy", "CTRL-C", N, "Copy", "copy"},
                        {6014, "Paste", "CTRL-V", N, "Paste", "paste"},
                        {6015, "Select All", "CTRL-A", N, "Select All", ""},
                        Sep(),
                        {6016, "Comment", "", N, "", ""},
                        {6017, "Uncomment", "", N, "", ""},
                        {6018, "U&pper Case", "CTRL-ALT-U", N, "Uppper Case", "touppercase"},
                        {6019, "&Lower Case", "CTRL-ALT-L", N, "Lower Case", "tolowercase"},
                        Sep(),
                        {6020, "Open Object at Cursor", "", N, "Open Object at Cursor", "openobject"},
                        {6021, "Describe Object at Cursor", "", N, "Describe Object at Cursor",
                         "describeobject"},
                    }};

// The submenu is stored flat: the SubmenuBegin row gives its title, the rows after it are its
// entries, and the SubmenuEnd row returns to the parent menu. Here 6060 opens Compile, 6061 to
// 6064 lie inside it, and 6065 is back in the Object menu. The two marker rows must stay paired
// and in this order. Like kEdit, this must be defined before kMenus.
const MenuDef kObject{"&Object",
                      {
                          {6053, "Create DB Object", "Alt-Ins", N, "", "newobjects"},
                          {6056, "Open", "", N, "", "opendb"},
                          {6057, "Describe", "", N, "", "describeobject"},
                          {6058, "Drop", "", N, "", "drop"},
                          {6059, "Extract DDL..", "Ctrl-D", N, "", "extract"},
                          Sep(),
                          {6060, "Compile", "", ItemKind::SubmenuBegin, "", ""},
                          {6061, "Compile/Rebuild", "", N, "", "compile"},
                          {6062, "Compile with Debug", "", N, "", "compiledebug"},
                          {6063, "Compile Depends On", "", N, "", ""},
                          {6064, "Compile Dependent", "", N, "", ""},
                          {0, "", "", ItemKind::SubmenuEnd, "", ""},
                          {6065, "Execute", "", N, "", "run"},
                          Sep(),
                          {6066, "Quick Browse", "CTRL-SHIFT-Q", N, "", "table"},
                          {6067, "Edit Data", "Ctrl-E", N, "", "tableedit"},
                          {6068, "Anaylyze", "", N, "", ""},
                          Sep(),
                          {6069, "Enable", "", N, "", "objenable"},
                          {6070, "Disable", "", N, "", "objdisable"},
                          {6071, "Grant", "", N, "", "grant"},
                          {6072, "Revoke", "", N, "", "revoke"},
                          Sep(),
                          // Ctrl-C belongs to Edit > Copy: a second item on the same key
                          // would take it from the editors while it is disabled there.
                          {6073, "Copy Text", "", N, "", ""},
                          {6074, "Refresh", "", N, "", "refresh"},
                      }};

// Position matters, since the header promises Edit at index 1 and Debug at index 6; a menu
// inserted before either one shifts it. Placing an item in a menu does not choose its enable rule,
// the number does: New Session (6042) and Print Setup (6007) lie outside the rule ranges and so
// stay enabled without a session, while DB Explorer (6043), listed under View, follows the session
// rule. Ampersands mark the mnemonic letter of a label.
const std::vector<MenuDef> kMenus{
    {"&File",
     {
         {6001, "New SQL", "Ctrl-N", N, "New SQL Editor..", "new"},
         Sep(),
         {6002, "Open SQL File", "Ctrl-O", N, "Open New SQL File", "open"},
         Sep(),
         {6003, "&Save File", "Ctrl-S", N, "Save SQL File", "save"},
         {6004, "&Save File &As ..", "", N, "Save File As ..", "saveas"},
         Sep(),
         {6005, "Print..", "", N, "Print SQL/Grid data...", "print"},
         {6006, "Print Pr&eview", "", N, "Print Preview", "printpreview"},
         {6007, "Print Set&up", "", N, "", ""},
         Sep(),
         {5006, "Exit", "", N, "", ""},
     }},
    kEdit,
    {"&Search",
     {
         {6023, "Find", "CTRL-F", N, "Find Code", "find"},
         {6024, "Replace", "CTRL-H", N, "Replace", "findreplace"},
         {6025, "Find Next", "CTRL-G", N, "Find Next", "findnext"},
         {6026, "Find Previous", "Shift-CTRL-G", N, "Find Previous", "findprevious"},
         Sep(),
         {6027, "Go to ...", "CTRL-L", N, "Go to", "goto"},
         Sep(),
         {6028, "Toggle Bookmark", "", N, "Toggle Bookmark", "bookmark"},
         {6029, "Next Bookmark", "", N, "Next Bookmark", "bookmarknext"},
         {6030, "Previous Bookmark", "", N, "Previous Bookmark", "bookmarkprevious"},
         {6031, "Clear All Bookmark", "", N, "Clear All Bookmark", "bookmarkclear"},
         Sep(),
         {6032, "Code Search", "", N, "Code Search", "findcode"},
         {6033, "Find Objects", "", N, "Find Objects", "findobject"},
         {6034, "Find Recycle Bin Objects", "", N, "Find Recycle Bin Objects", "findrecycle"},
     }},
    {"&View",
     {
         {6043, "DB Explorer", "", N, "Open/Hide DB Explorer", "home"},
         {6037, "Output Window", "", C, "Output Window", ""},
         {6038, "Code Snippet", "", C, "Code Snippet", ""},
         Sep(),
         {6039, "KeyBindings...", "", N, "", ""},
         {5022, "Preferences ...", "", N, "", ""},
     }},
    {"Sess&ion",
     {
         {6042, "&New Session", "", N, "New Session", "connect"},
         Sep(),
         {6044, "Sever Output", "", C, "Server Output On/Off", ""},
         Sep(),
         {6045, "Apply Changes to DB", "Ctrl-Alt-S", N, "Apply Changes to DB/Compile Object",
          "compile"},
         {6046, "Run", "Ctrl-R", N, "Execute SQL/Store procedure", "runred"},
         Sep(),
         {6047, "Commit", "", N, "Commit", "commit"},
         {6048, "Rollback", "", N, "Rollback", "rollback"},
         Sep(),
         {6049, "Change Password", "", N, "Change Password", "keys"},
         Sep(),
         {6050, "Reconnect", "", N, "", ""},
         {6051, "Disconnect", "", N, "Disconnect", "disconnect"},
     }},
    kObject,
    {"&Debug",
     {
         {6076, "PL/SQL Debugger", "", N, "PL/SQL Debugger", "debug2"},
         Sep(),
         {6077, "Continue", "", N, "Continue Debug", "runcontinue"},
         {6078, "Run to Cursor", "", N, "Run to Cursor", "stepcursor"},
         {6079, "Step Over", "", N, "Step Over", "stepover"},
         {6080, "Step Into", "", N, "Step Into", "stepinto"},
         {6081, "Trace Out", "", N, "Trace/Step Out", "stepout"},
         Sep(),
         {6083, "Toggle Breakpoint", "CTRL+\\", N, "Toggle Breakpoint", "breakpoint"},
         Sep(),
         {6088, "Debugger Window", "", N, "Debugger Window", "debugwindow"},
         {6084, "List Breakpoint", "", N, "List Breakpoint", ""},
         {6085, "Evaluate/Modify", "", N, "Evaluate/Modify", "evaluate"},
         {6086, "Add Watch..", "", N, "Add Watch..", "watchadd"},
         {6087, "List All Watches", "", N, "List All Watches", "watches"},
     }},
    {"Dba",
     {
         {6090, "Session Admin", "", N, "Session Admin", "dbasession"},
         {6091, "Storage Admin", "", N, "Storage Admin", "storage"},
         Sep(),
         {6092, "Compile Invalid Objects..", "", N, "Compile Invalid Objects..", "invalidobject"},
     }},
    {"&Tool",
     {
         {6094, "Explain Plan Tool", "", N, "Explain Plan Tool", "explain"},
         {6095, "View Difference", "", N, "View Difference", "difference"},
         {6096, "PL/SQL Profiler", "", N, "PL/SQL Profiler", "profiler"},
         {6097, "Job Manager", "", N, "Job Manager", "jobs"},
         Sep(),
         {6098, "SQL*Plus", "", N, "Launch SQL*Plus", "sqlplus"},
         {6099, "Tkprof Interface..", "", N, "", ""},
     }},
    {"&Help",
     {
         {5009, "Help Topic", "", N, "Help Topic", "help"},
         Sep(),
         {6102, "Oracle Online Documentation", "", N, "", ""},
         Sep(),
         {6104, "Online Support", "", N, "", ""},
         {6103, "Program HomePage", "", N, "", ""},
         Sep(),
         {5014, "About Vantrel Zuzoridad", "", N, "", ""},
     }},
};

// Toolbar counterparts of N and C.
constexpr ToolKind TN = ToolKind::Normal;
constexpr ToolKind TC = ToolKind::Check;

// Uses identifier 0 like the menu separator, which is why ToolbarOf checks the kind before it
// accepts a match.
ToolDef TSep()
{
    return {0, "", "", "", ToolKind::Separator};
}

// Apart from the combo 6106, each tool repeats the identifier of a menu item, so one command state
// serves both places. No identifier sits on two toolbars, which lets ToolbarOf stop at its first
// match; keep it so when adding tools. The pane name and the key are separate strings and not
// interchangeable: the session bar has "sessionToolBar" as its pane but "SessionToolBar" as its
// key. The first four bars are in row 0, the last two in row 1.
const std::vector<ToolbarDef> kToolbars{
    {"sessionToolBar", "Session Toolbar", "SessionToolBar", 0,
     {
         {6043, "Db Explorer", "Db Explorer", "home", TN},
         TSep(),
         {6042, "New Session", "New Session", "connect", TN},
         TSep(),
         {6106, "", "", "", ToolKind::Combo},
         {6044, "Server Output", "Server Output(ON)", "serveroutput", TC},
         TSep(),
         {6047, "Commit", "Commit", "commit", TN},
         {6048, "Rollback", "Rollback", "rollback", TN},
     }},
    {"searchToolBar", "Search Toolbar", "searchToolBar", 0,
     {
         {6023, "Find", "find", "find", TN},
         {6027, "Go to ..", "goto", "goto", TN},
         TSep(),
         {6028, "Toggle Bookmark", "tbookmark", "bookmark", TN},
         {6029, "Next Bookmark", "nbookmark", "bookmarknext", TN},
         {6030, "Previous Bookmark\tSHIFT-F2", "pbookmark", "bookmarkprevious", TN},
         {6031, "Clear All Bookmark", "cbookmark", "bookmarkclear", TN},
     }},
    {"funcToolBar", "Function Toolbar", "funcToolBar", 0,
     {
         {6001, "Open New SQL Editor", "Open New SQL Editor", "new", TN},
         {6037, "Show Output", "Show Output", "outputwindow", TC},
         {6038, "Code Snippet", "Snippet", "snippet", TC},
     }},
    {"editToolBar", "Edit Toolbar", "editToolBar", 0,
     {
         {6002, "Open", "Open", "open", TN},
         {6003, "Save", "Save", "save", TN},
         {6005, "Print", "Print", "print", TN},
         TSep(),
         {6012, "Cut", "Cut", "cut", TN},
         {6013, "Copy", "Copy", "copy", TN},
         {6014, "Paste", "Paste", "paste", TN},
         TSep(),
         {6010, "Undo", "Undo", "undo", TN},
         {6011, "Redo", "Redo", "redo", TN},
     }},
    {"objectToolBar", "Object Toolbar", "objectToolBar", 1,
     {
         {6053, "Create DB Object", "NewObject", "newobjects", TN},
         {6056, "Open Object", "OpenObject", "opendb", TN},
         {6058, "Drop", "DropObject", "drop", TN},
         {6059, "Extract DLL..", "Extract", "extract", TN},
         TSep(),
         {6066, "Quick Browse Data", "Browse", "table", TN},
         {6067, "Edit Data", "Browseedit", "tableedit", TN},
     }},
    {"toolToolBar", "Tool Toolbar", "toolToolBar", 1,
     {
         {6094, "Explain Plan Tool", "Explain", "explain", TN},
         {6096, "PL/SQL Profiler", "Profiler", "profiler", TN},
         {6095, "View Difference", "Difference", "difference", TN},
     }},
};

// Each pane name that is not empty must match a pane in kToolbars letter for letter, because the
// string is the only link between the two tables. The rows are in display order, not numeric
// order: 6111 comes before 6110.
const std::vector<ToolbarChoice> kChoices{
    {6109, "Session", "sessionToolBar"}, {6111, "Search", "searchToolBar"},
    {6110, "Edit..", "editToolBar"},     {6112, "Function", "funcToolBar"},
    {6113, "Debug", ""},                 {6114, "Object", "objectToolBar"},
    {6115, "Tool", "toolToolBar"},
};

}  // namespace

// The reference stays valid for the whole run, so callers need no copy.
const std::vector<MenuDef>& MainMenus()
{
    return kMenus;
}

// Returns the standalone table, not the element inside MainMenus(). Both hold the same rows, but
// they are separate objects, so comparing their addresses does not show that they are the same
// menu.
const MenuDef& EditMenuDef()
{
    return kEdit;
}

// As with the Edit menu, this is the source that kMenus was copied from, with the Compile submenu
// still in its flat form.
const MenuDef& ObjectMenuDef()
{
    return kObject;
}

const std::vector<ToolbarDef>& MainToolbars()
{
    return kToolbars;
}

// Scans the bars in table order and returns a pointer into kToolbars, which the caller must not
// delete. For 6023 it passes the session bar without a match and returns the search bar.
const ToolbarDef* ToolbarOf(int id)
{
    // Without the kind tests, 0 would match the first separator and 6106 would match the
    // connection combo; both give null instead. The loops bind by reference because the address of
    // the bar is returned, and a copy would be gone by then.
    for (const ToolbarDef& bar : kToolbars)
        for (const ToolDef& tool : bar.tools)
            if (tool.id == id && tool.kind != ToolKind::Separator && tool.kind != ToolKind::Combo)
                return &bar;
    return nullptr;
}

const std::vector<ToolbarChoice>& ToolbarChoices()
{
    return kChoices;
}

// Builds a new list on each call. The title row of a submenu counts as an item, so Compile
// contributes 6060 followed by 6061 to 6064.
std::vector<int> AllMenuCommandIds()
{
    std::vector<int> ids;
    // Separators and submenu ends are dropped because their identifier is 0, which is no command.
    // Duplicates would be kept, though the present tables contain none.
    for (const MenuDef& menu : kMenus)
        for (const MenuItemDef& item : menu.items)
            if (item.kind != ItemKind::Separator && item.kind != ItemKind::SubmenuEnd)
                ids.push_back(item.id);
    return ids;
}
