#pragma once
#include <vector>

// The main frame's command vocabulary as data: menus, toolbars and the
// toolbar context menu. The frame builds its windows from these tables, and
// the enable rules are checked against them without a display.

enum {
    ID_NEW_SQL = 6001, ID_OPEN_SQL = 6002, ID_SAVE = 6003, ID_SAVE_AS = 6004, ID_PRINT = 6005,
    ID_PRINT_PREVIEW = 6006, ID_PRINT_SETUP = 6007, ID_EXIT_COMMAND = 6008,
    ID_UNDO = 6010, ID_REDO = 6011, ID_CUT = 6012, ID_COPY = 6013, ID_PASTE = 6014,
    ID_SELECT_ALL = 6015, ID_COMMENT = 6016, ID_UNCOMMENT = 6017, ID_UPPER = 6018,
    ID_LOWER = 6019, ID_OPEN_AT_CURSOR = 6020, ID_DESCRIBE_AT_CURSOR = 6021,
    ID_FIND = 6023, ID_REPLACE = 6024, ID_FIND_NEXT = 6025, ID_FIND_PREVIOUS = 6026,
    ID_GOTO = 6027, ID_TOGGLE_BOOKMARK = 6028, ID_NEXT_BOOKMARK = 6029,
    ID_PREVIOUS_BOOKMARK = 6030, ID_CLEAR_BOOKMARKS = 6031, ID_CODE_SEARCH = 6032,
    ID_FIND_OBJECTS = 6033, ID_FIND_RECYCLE = 6034,
    ID_OUTPUT_WINDOW = 6037, ID_CODE_SNIPPET = 6038, ID_KEYBINDINGS = 6039,
    ID_NEW_SESSION = 6042, ID_DB_EXPLORER = 6043, ID_SERVER_OUTPUT = 6044,
    ID_APPLY_CHANGES = 6045, ID_RUN = 6046, ID_COMMIT = 6047, ID_ROLLBACK = 6048,
    ID_CHANGE_PASSWORD = 6049, ID_RECONNECT = 6050, ID_DISCONNECT = 6051,
    ID_OBJ_CREATE = 6053, ID_OBJ_OPEN = 6056, ID_OBJ_DESCRIBE = 6057, ID_OBJ_DROP = 6058,
    ID_OBJ_EXTRACT = 6059, ID_OBJ_COMPILE_MENU = 6060, ID_OBJ_COMPILE = 6061,
    ID_OBJ_COMPILE_DEBUG = 6062, ID_OBJ_COMPILE_DEPENDS_ON = 6063,
    ID_OBJ_COMPILE_DEPENDENT = 6064, ID_OBJ_EXECUTE = 6065, ID_OBJ_QUICK_BROWSE = 6066,
    ID_OBJ_EDIT_DATA = 6067, ID_OBJ_ANALYZE = 6068, ID_OBJ_ENABLE = 6069,
    ID_OBJ_DISABLE = 6070, ID_OBJ_GRANT = 6071, ID_OBJ_REVOKE = 6072,
    ID_OBJ_COPY_TEXT = 6073, ID_OBJ_REFRESH = 6074,
    ID_DEBUGGER = 6076, ID_DBG_CONTINUE = 6077, ID_DBG_RUN_TO_CURSOR = 6078,
    ID_DBG_STEP_OVER = 6079, ID_DBG_STEP_INTO = 6080, ID_DBG_STEP_OUT = 6081,
    ID_TOGGLE_BREAKPOINT = 6083, ID_LIST_BREAKPOINTS = 6084, ID_EVALUATE = 6085,
    ID_ADD_WATCH = 6086, ID_LIST_WATCHES = 6087, ID_DEBUGGER_WINDOW = 6088,
    ID_DBA_SESSION = 6090, ID_DBA_STORAGE = 6091, ID_DBA_INVALID = 6092,
    ID_EXPLAIN = 6094, ID_DIFFERENCE = 6095, ID_PROFILER = 6096, ID_JOBS = 6097,
    ID_SQLPLUS = 6098, ID_TKPROF = 6099, ID_FORMAT_CODE = 6100, ID_FORMAT_CODE_OPTS = 6101,
    ID_WEB_DOCS = 6102, ID_WEB_HOME = 6103, ID_WEB_SUPPORT = 6104,
    ID_CONNECTION_COMBO = 6106, ID_MAIN_NOTEBOOK = 6107, ID_SESSION_NOTEBOOK = 6108,
    ID_TB_SESSION = 6109, ID_TB_EDIT = 6110, ID_TB_SEARCH = 6111, ID_TB_FUNCTION = 6112,
    ID_TB_DEBUG = 6113, ID_TB_OBJECT = 6114, ID_TB_TOOL = 6115,
    // The toolkit's standard identifiers of four items.
    ID_STD_EXIT = 5006, ID_STD_HELP = 5009, ID_STD_ABOUT = 5014, ID_STD_PREFERENCES = 5022,
};

enum class ItemKind { Normal, Check, Separator, SubmenuBegin, SubmenuEnd };

struct MenuItemDef {
    int id;
    const char* label;
    const char* accel;   // empty: none
    ItemKind kind;
    const char* help;    // empty: none
    const char* image;   // empty: none
};

struct MenuDef {
    const char* title;
    std::vector<MenuItemDef> items;
};

// The ten menus, in menu-bar order (Edit at 1, Debug at 6).
const std::vector<MenuDef>& MainMenus();
const MenuDef& EditMenuDef();
const MenuDef& ObjectMenuDef();

enum class ToolKind { Normal, Check, Separator, Combo };

struct ToolDef {
    int id;
    const char* tooltip;
    const char* label;
    const char* image;
    ToolKind kind;
};

struct ToolbarDef {
    const char* pane;      // pane name
    const char* caption;
    const char* key;       // key of the pane description in "/General"
    int row;
    std::vector<ToolDef> tools;
};

// The six toolbars, in the order their panes are added.
const std::vector<ToolbarDef>& MainToolbars();

// Which toolbar carries a tool for the identifier, or null.
const ToolbarDef* ToolbarOf(int id);

struct ToolbarChoice {
    int id;
    const char* label;
    const char* pane;   // empty for "Debug", which has no toolbar
};

// The toolbar context menu, in its order.
const std::vector<ToolbarChoice>& ToolbarChoices();

// Every identifier of a menu item (submenu entries included), in menu order.
std::vector<int> AllMenuCommandIds();
