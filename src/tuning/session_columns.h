#pragma once
// What the session browser shows of V$SESSION: its 45 columns in query
// order with their visibility and widths (shared by every open browser and
// kept in WIDGET_GUI.INI), the groupings it offers, and the query itself.
#include <wx/string.h>

#include <vector>

extern const char* const SESSION_GUI_INI;

struct ColInfo {
    wxString name;     // V$SESSION's column; header and layout key
    wxString caption;  // kept in the layout file only
    int column;        // the column's number in V$SESSION's own order
    bool visible;
    int width;
};

struct GroupInfo {
    wxString caption;
    int column;  // a position in ColInfos, or kNoGroup
};

constexpr int kNoGroup = 100;
constexpr int kSessionColumnCount = 45;

// The process-wide column table; a record's position is its value's
// position in every fetched row.
std::vector<ColInfo>& ColInfos();
// Back to the built-in values.
void ResetColInfos();
const std::vector<GroupInfo>& GroupInfos();

// The position of the column of that exact name, or -1.
int GetColumnPos(const wxString& name);
// The column of the grouping of that exact caption, or -1.
int GetGroupPos(const wxString& caption);

// The V$SESSION query: the 45 columns in table order, without system
// sessions when asked, narrowed by the user's filter condition (SQL of the
// user's own on the alias s).
wxString SessionQuery(bool excludeSystem, const wxString& filter);

// The positions the tree shows as columns, in order; the first is the tree
// column. Without grouping USERNAME always leads; with grouping by `group`
// that column leads and does not appear again.
std::vector<int> TreeColumns(int group);

// WIDGET_GUI.INI in the configuration folder.
wxString SessionGuiFile();
// Whether the browser's layout was ever saved there.
bool HasSessionLayout(const wxString& file);
// Reads every record's caption, visibility and width into ColInfos and gives
// the stored split mode (0 when missing); -1, reading nothing, when the
// layout was never saved.
int LoadSessionLayout(const wxString& file);
void SaveSessionLayout(const wxString& file, int splitMode);
