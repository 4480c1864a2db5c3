#pragma once
// Which Object-menu commands a schema-tree node offers.
class kxTreeItemData;

// Command ids of the Object menu.
enum ObjectCommand : int {
    CMD_CREATE = 6053,
    CMD_OPEN = 6056,
    CMD_DESCRIBE = 6057,
    CMD_DROP = 6058,
    CMD_EXTRACT = 6059,
    CMD_COMPILE_MENU = 6060,
    CMD_COMPILE = 6061,
    CMD_COMPILE_DEBUG = 6062,
    CMD_COMPILE_DEPENDS_ON = 6063,
    CMD_COMPILE_DEPENDENT = 6064,
    CMD_EXECUTE = 6065,
    CMD_QUICK_BROWSE = 6066,
    CMD_EDIT_DATA = 6067,
    CMD_ANALYZE = 6068,
    CMD_ENABLE = 6069,
    CMD_DISABLE = 6070,
    CMD_GRANT = 6071,
    CMD_REVOKE = 6072,
    CMD_COPY_TEXT = 6073,
    CMD_REFRESH = 6074,
};

// True when a node whose payload this is (null: no payload or nothing
// selected) offers the command.
bool ObjectMenuEnabled(int id, const kxTreeItemData* data);

// An object node: an object row, not a folder, schema or detail line.
bool IsObjectNode(const kxTreeItemData& data);
