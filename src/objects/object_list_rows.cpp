/*
 * Turns text rows from catalog and search queries into list records, and supplies what the list
 * needs to show, sort, open and drop them. Each row builder fills the display cells plus type,
 * owner and objectName; ListCellOf reads the cells by column, while IdentityOfRow and DropOfRow
 * take the owner and bare name, so a shown name may carry an owner prefix. SortListRows rearranges
 * a vector of row indexes and leaves the rows in place. Drop statements are returned for the
 * caller to run.
 */
#include "objects/object_list_rows.h"

#include <wx/translation.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "core/date_text.h"

using namespace COMMOM;

namespace {

const wxString& ValueAt(const ListTextRow& values, size_t i)
{
    static const wxString empty;
    return i < values.size() ? values[i] : empty;
}

// The six values of a search row as the six display columns.
t_ListData SixColumns(const ListTextRow& values)
{
    t_ListData row;
    row.name = ValueAt(values, 0);
    row.column1 = ValueAt(values, 1);
    row.column2 = ValueAt(values, 2);
    row.column3 = ValueAt(values, 3);
    row.column4 = ValueAt(values, 4);
    row.column5 = ValueAt(values, 5);
    return row;
}

// Reads a date shown in the user's format: the current date and time
// formats matching the whole text answer at once; anything else goes the
// long way through every known format.
wxDateTime ReadDate(const wxString& text, const DateTextFormat& format)
{
    if (!format.dateFormat.empty()) {
        const wxString tries[] = {format.dateFormat + " " + format.timeFormat, format.dateFormat};
        for (const wxString& pattern : tries) {
            wxDateTime moment;
            wxString::const_iterator end;
            // The parser may stop early: a text with date and time can match the date-only pattern
            // in its first part, and accepting that would lose the time. The end test sends such a
            // text on to ParseDateText.
            if (ParseDateFormat(text, pattern, moment, &end) && end == text.end())
                return moment;
        }
    }
    return ParseDateText(text, format);
}

}  // namespace

// The column order is a contract with ListCellOf: entry 0 shows name, entry n shows column n.
// Widths are in letter widths and -1 means autosize; the headers are translated when the list
// inserts them.
std::vector<ListColumn> ListColumnsOf(ListType kind)
{
    switch (kind) {
    case LIST_INDEXES: return {{"Index Name", 30}, {"Index Type", -1}};
    case LIST_CONSTRAINTS: return {{"Constraint Name", 30}, {"Constraint Type", -1}};
    case LIST_TRIGGERS: return {{"Trigger Name", 30}, {"Trigger Type", -1}};
    case LIST_DEPENDENCIES:
        return {{"Object Name", 30}, {"Object Type", 30}, {"Dependency Type", -1}};
    case LIST_SEARCH_OBJECTS:
        return {{"Name", 30}, {"Owner", 10}, {"Type", 15},
                {"Created", 21}, {"Modified", 21}, {"Status", 10}};
    case LIST_SEARCH_CODE: return {{"Name", 30}, {"Line", 10}, {"Text", 45}};
    case LIST_RECYCLE_BIN:
        return {{"SCN", 12}, {"Name", 30}, {"Original Name", 30},
                {"Owner", 10}, {"Type", 15}, {"Drop Time", 15}};
    }
    return {};
}

wxString ListNounOf(ListType kind)
{
    switch (kind) {
    case LIST_INDEXES: return _("Index..");
    case LIST_CONSTRAINTS: return _("Constraint..");
    case LIST_TRIGGERS: return _("Trigger..");
    case LIST_DEPENDENCIES: return _("Dependecy..");
    default: return wxString();
    }
}

const wxString& ListCellOf(const t_ListData& row, int column)
{
    static const wxString empty;
    switch (column) {
    case 0: return row.name;
    case 1: return row.column1;
    case 2: return row.column2;
    case 3: return row.column3;
    case 4: return row.column4;
    case 5: return row.column5;
    default: return empty;
    }
}

// Expects shown name, type text, owner and bare name, in that order. `direction` is used for
// dependencies alone, as their third column.
t_ListData CatalogRow(ListType kind, const ListTextRow& values, const wxString& direction)
{
    t_ListData row;
    row.name = ValueAt(values, 0);
    row.column1 = ValueAt(values, 1);
    row.owner = ValueAt(values, 2);
    row.objectName = ValueAt(values, 3);
    switch (kind) {
    case LIST_INDEXES: row.type = OT_INDEX; break;
    case LIST_CONSTRAINTS:
    case LIST_TRIGGERS: row.type = String2ObjectType(row.column1.Upper()); break;
    default:
        row.type = String2ObjectType(row.column1);
        row.column2 = direction;
        break;
    }
    return row;
}

t_ListData SearchObjectRow(const ListTextRow& values)
{
    t_ListData row = SixColumns(values);
    row.type = String2ObjectType(row.column2);
    row.owner = row.column1;
    row.objectName = row.name;
    return row;
}

// The object is identified by the name in values[1], not by the original name in values[2].
t_ListData RecycleRow(const ListTextRow& values)
{
    t_ListData row = SixColumns(values);
    row.type = String2ObjectType(row.column4);
    row.owner = row.column3;
    row.objectName = row.column1;
    return row;
}

// Values come as owner, name, type, line, text. SCOTT, P1, PROCEDURE, 12 shows P1 to user SCOTT
// and SCOTT.P1 to others. The type goes to column3, which this kind does not display but
// IdentityOfRow reads.
t_ListData CodeRow(const ListTextRow& values, const wxString& sessionUser)
{
    t_ListData row;
    row.owner = ValueAt(values, 0);
    row.objectName = ValueAt(values, 1);
    row.name = row.owner == sessionUser ? row.objectName
                                        : wxString::Format("%s.%s", row.owner, row.objectName);
    row.column1 = ValueAt(values, 3);
    row.column2 = ValueAt(values, 4);
    row.column3 = ValueAt(values, 2);
    row.type = String2ObjectType(row.column3);
    return row;
}

// Tells whether the match is part of a longer word, judged by a letter or digit right beside it.
// For the word emp, temp is skipped because of the t, while emp_id is kept because an underscore
// is neither.
bool SkipsWholeWord(const wxString& text, const wxString& word)
{
    if (word.empty())
        return false;
    const size_t at = text.find(word);
    if (at == wxString::npos)
        return false;
    const size_t after = at + word.length();
    const bool before = at > 0 && wxIsalnum(text.GetChar(at - 1).GetValue());
    return before || (after < text.length() && wxIsalnum(text.GetChar(after).GetValue()));
}

bool IsDateColumn(ListType kind, int column)
{
    if (kind == LIST_RECYCLE_BIN)
        return column == 5;
    // Columns 3 and 4 exist only in object search results, as Created and Modified; the remaining
    // kinds have three columns at most.
    return column == 3 || column == 4;
}

void SortListRows(const std::vector<t_ListData>& rows, std::vector<unsigned>& order, ListType kind,
                  int column, int direction)
{
    if (order.size() < 2)
        return;
    const bool descending = direction != 0;
    if (IsDateColumn(kind, column)) {
        // Each date is read once, not once per comparison: a list of tens
        // of thousands of rows sorts in a blink.
        const DateTextFormat format = DisplayDateTextFormat();
        // Indexed by row and not by display position, and therefore sized by rows: after a drop,
        // order can be shorter and still hold the highest index.
        std::vector<int64_t> when(rows.size());
        std::vector<char> readable(rows.size());
        std::unordered_map<wxString, std::pair<bool, int64_t>> seen;
        for (unsigned i : order) {
            const wxString& text = ListCellOf(rows[i], column);
            auto found = seen.find(text);
            if (found == seen.end()) {
                const wxDateTime moment = ReadDate(text, format);
                found = seen.emplace(text, std::make_pair(moment.IsValid(),
                                                          moment.IsValid() ? moment.GetValue().GetValue() : 0))
                            .first;
            }
            readable[i] = found->second.first;
            when[i] = found->second.second;
        }
        // Newest first, unreadable dates after the oldest.
        auto newer = [&](unsigned a, unsigned b) {
            if (readable[a] != readable[b])
                return readable[a] > readable[b];
            return when[a] > when[b];
        };
        // Swapping the arguments keeps a strict ordering, which negating the result would not for
        // equal dates. Times 5, 9 and unreadable come out as 9, 5, unreadable for direction 0 and
        // as unreadable, 5, 9 otherwise.
        if (descending)
            std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return newer(b, a); });
        else
            std::stable_sort(order.begin(), order.end(), newer);
        return;
    }
    // Lower-casing once per row makes the sort ignore case; being stable, it leaves equal keys in
    // their previous order.
    std::vector<wxString> keys(rows.size());
    for (unsigned i : order)
        keys[i] = ListCellOf(rows[i], column).Lower();
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return keys[b] < keys[a]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](unsigned a, unsigned b) { return keys[a] < keys[b]; });
}

// Only the listed kinds reach DropStatement; dependency rows can be of other kinds, and those get
// an empty statement.
ObjectStatement ListDropStatement(const kxObjectInfo& info)
{
    switch (info.type) {
    case OT_TABLE: case OT_CLUSTER: case OT_VIEW: case OT_PROCEDURE: case OT_SEQUENCE:
    case OT_PACKAGE: case OT_PACKAGE_BODY: case OT_TYPE: case OT_TYPE_BODY: case OT_FUNCTION:
    case OT_TRIGGER: case OT_SYNONYM: case OT_DB_LINK: case OT_PRIMARY_KEY: case OT_UNIQUE_KEY:
    case OT_FOREIGN_KEY: case OT_CHECK_CONSTRAINT: case OT_INDEX: case OT_UNIQUE_INDEX:
    case OT_BITMAP_INDEX:
        return DropStatement(info);
    default:
        return {};
    }
}

RowDrop DropOfRow(ListType kind, const t_ListData& row, const kxObjectInfo& listed)
{
    RowDrop drop;
    kxObjectInfo info;
    info.owner = row.owner;
    info.name = row.objectName;
    drop.shownName = row.name;
    switch (kind) {
    case LIST_INDEXES:
        drop.noun = _("Index");
        info.type = OT_INDEX;
        break;
    case LIST_CONSTRAINTS: {
        drop.noun = _("Constraint");
        drop.shownName = row.objectName;
        info.type = OT_CHECK_CONSTRAINT;
        info.parent.owner = listed.owner;
        info.parent.name = listed.name;
        drop.statement = DropStatement(info);
        // CASCADE also drops the foreign keys that refer to a primary or unique key; without it
        // Oracle refuses the drop while such keys exist. It is added only to a statement that was
        // built.
        if (drop.statement.ok())
            drop.statement.sql += " CASCADE";
        return drop;
    }
    case LIST_TRIGGERS:
        drop.noun = _("Trigger");
        info.type = OT_TRIGGER;
        break;
    case LIST_DEPENDENCIES:
        drop.noun = _("Schema object");
        info.type = static_cast<ObjectType>(row.type);
        info.parent.owner = listed.owner;
        info.parent.name = listed.name;
        break;
    default:
        return drop;
    }
    drop.statement = ListDropStatement(info);
    return drop;
}

// Search rows derive the type from their type text; catalog rows use the type stored when the row
// was built.
kxObjectInfo IdentityOfRow(ListType kind, const t_ListData& row)
{
    kxObjectInfo info;
    info.owner = row.owner;
    info.name = row.objectName;
    switch (kind) {
    case LIST_SEARCH_OBJECTS: info.type = String2ObjectType(row.column2); break;
    case LIST_SEARCH_CODE: info.type = String2ObjectType(row.column3); break;
    default: info.type = static_cast<ObjectType>(row.type); break;
    }
    return info;
}
