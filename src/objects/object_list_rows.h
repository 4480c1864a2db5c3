#pragma once
// The rows of the object list without any window: the kinds of list and
// their columns, the rows made from catalog and search results, their order
// when sorted by a column, and the statements that drop what a row shows.
#include <wx/string.h>

#include <vector>

#include "browser/object_statements.h"
#include "core/object_info.h"

enum ListType {
    LIST_INDEXES = 0,
    LIST_CONSTRAINTS = 1,
    LIST_TRIGGERS = 2,
    LIST_DEPENDENCIES = 3,
    LIST_SEARCH_OBJECTS = 4,
    LIST_SEARCH_CODE = 5,
    LIST_RECYCLE_BIN = 6,
};

// One row of the list.
struct t_ListData {
    wxString name;  // display column 0
    int type = COMMOM::OT_NONE;  // the object's type, also its icon
    wxString column1;
    wxString column2;
    wxString column3;  // the hidden type text in a source-search list
    wxString column4;
    wxString column5;
    // The object's owner and name apart, so that opening or dropping it
    // never has to split the shown "owner.name" (names may hold dots).
    wxString owner;
    wxString objectName;
};

typedef std::vector<wxString> ListTextRow;
typedef std::vector<ListTextRow> ListTextRows;

// A column: header and width in widths of "H"; -1 sizes automatically.
struct ListColumn {
    const char* header;
    int width;
};
std::vector<ListColumn> ListColumnsOf(ListType kind);

// The noun of a kind in the context menu ("Index..", "Constraint..", ...).
wxString ListNounOf(ListType kind);

// The text shown in column 0 .. 5; empty for any other column.
const wxString& ListCellOf(const t_ListData& row, int column);

// Rows of the catalog lists, from "display name, type text, owner, name"
// (the dependency lists add their direction as the third display column).
t_ListData CatalogRow(ListType kind, const ListTextRow& values, const wxString& direction = wxString());
// A found object: name, owner, type, created, modified, status.
t_ListData SearchObjectRow(const ListTextRow& values);
// A recycle-bin entry: SCN, name, original name, owner, type, drop time.
t_ListData RecycleRow(const ListTextRow& values);
// A source line: owner, object name, type text, line, text. The owner is
// left out of the shown name when it is the session's user.
t_ListData CodeRow(const ListTextRow& values, const wxString& sessionUser);
// Whether a whole-word search drops a line: the first occurrence of `word`
// touches a letter or digit on either side.
bool SkipsWholeWord(const wxString& text, const wxString& word);

// How a column sorts in a kind of list.
bool IsDateColumn(ListType kind, int column);
// Orders `order` (display position -> index into rows) by the column:
// direction 0 texts A to Z without regard to case and dates newest first,
// direction 1 the reverse; equal rows keep their relative order. Dates are
// read in the user's date format; unreadable ones follow the oldest.
void SortListRows(const std::vector<t_ListData>& rows, std::vector<unsigned>& order, ListType kind,
                  int column, int direction);

// The DROP statement of an object named by its identity, owner and name
// quoted; none for kinds that cannot be dropped from a list.
ObjectStatement ListDropStatement(const COMMOM::kxObjectInfo& info);

// What dropping a row does: the noun and the name in the confirmation and
// the statement. `listed` is the object whose list it is.
struct RowDrop {
    wxString noun;
    wxString shownName;
    ObjectStatement statement;
};
RowDrop DropOfRow(ListType kind, const t_ListData& row, const COMMOM::kxObjectInfo& listed);

// The identity that opening a row gives (status 0, an existing object).
COMMOM::kxObjectInfo IdentityOfRow(ListType kind, const t_ListData& row);
