/*
 * Decides from a tree node's payload whether a menu command is offered. The answer rests on the
 * node's group, its object type and, for switching on and off, its enabled flag. Drop asks
 * HasDropStatement, so the menu follows the list kept beside the statement builders.
 */
#include "browser/object_menu_rules.h"

#include <initializer_list>

#include "browser/object_statements.h"
#include "browser/tree_item_data.h"

using namespace COMMOM;

namespace {

bool OneOf(ObjectType type, std::initializer_list<ObjectType> types)
{
    for (ObjectType t : types)
        if (t == type)
            return true;
    return false;
}

const std::initializer_list<ObjectType> kCompiled = {
    OT_VIEW, OT_PROCEDURE, OT_PACKAGE, OT_PACKAGE_BODY, OT_TYPE, OT_TYPE_BODY,
    OT_COLLECTION, OT_FUNCTION, OT_TRIGGER};
const std::initializer_list<ObjectType> kSwitchable = {
    OT_TRIGGER, OT_PRIMARY_KEY, OT_UNIQUE_KEY, OT_FOREIGN_KEY, OT_CHECK_CONSTRAINT};

}  // namespace

bool IsObjectNode(const kxTreeItemData& data)
{
    return data.group == GROUP_OBJECT && data.info.type != OT_NONE;
}

bool ObjectMenuEnabled(int id, const kxTreeItemData* data)
{
    if (!data)
        return false;
    // Folders, schemas and detail lines end here, and so does an object row whose type is OT_NONE.
    // On the Tables folder CMD_REFRESH gives true and CMD_DROP false.
    if (!IsObjectNode(*data))
        return id == CMD_CREATE || id == CMD_COPY_TEXT || id == CMD_REFRESH;
    const ObjectType t = data->info.type;
    switch (id) {
    // Open and Extract list the types they refuse, so a new ObjectType value is offered there at
    // once; the lists of accepted types have to be extended by hand.
    case CMD_OPEN:
        return !OneOf(t, {OT_JAVA_CLASS, OT_JAVA_RESOURCE, OT_STORE_TABLE});
    case CMD_DESCRIBE:
    case CMD_QUICK_BROWSE:
        return OneOf(t, {OT_TABLE, OT_VIEW, OT_MVIEW});
    case CMD_DROP:
        // Only kinds that have a drop statement: asking first and then
        // doing nothing would look like a drop that worked.
        return HasDropStatement(t);
    case CMD_EXTRACT:
        return !OneOf(t, {OT_DIRECTORY, OT_QUEUE, OT_JAVA_CLASS, OT_JAVA_RESOURCE, OT_STORE_TABLE});
    case CMD_COMPILE_MENU:
        return OneOf(t, kCompiled);
    case CMD_COMPILE_DEBUG:
        // CompileStatement has no debug form for a view, hence the exception to the shared list.
        return t != OT_VIEW && OneOf(t, kCompiled);
    case CMD_EXECUTE:
        return OneOf(t, {OT_PROCEDURE, OT_PACKAGE, OT_PACKAGE_BODY, OT_FUNCTION});
    case CMD_EDIT_DATA:
        return t == OT_TABLE;
    case CMD_ANALYZE:
        return OneOf(t, {OT_TABLE, OT_CLUSTER, OT_INDEX});
    case CMD_ENABLE:
        // At most one of the pair is offered: a disabled trigger gets Enable, an enabled one
        // Disable, a table neither.
        return OneOf(t, kSwitchable) && !data->enabled;
    case CMD_DISABLE:
        return OneOf(t, kSwitchable) && data->enabled;
    case CMD_GRANT:
    case CMD_REVOKE:
        return OneOf(t, {OT_TABLE, OT_CLUSTER, OT_VIEW, OT_PROCEDURE, OT_SEQUENCE, OT_PACKAGE,
                         OT_PACKAGE_BODY, OT_TYPE, OT_COLLECTION, OT_FUNCTION, OT_SYNONYM,
                         OT_MVIEW, OT_DIRECTORY});
    case CMD_CREATE:
    case CMD_COMPILE:
    case CMD_COMPILE_DEPENDS_ON:
    case CMD_COMPILE_DEPENDENT:
    case CMD_COPY_TEXT:
    case CMD_REFRESH:
        return true;
    default:
        return false;
    }
}
