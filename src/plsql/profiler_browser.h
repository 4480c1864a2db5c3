#pragma once
// The "PLSQL Profiler" tool tab: the runs DBMS_PROFILER stored in the
// user's profiler tables, as a tree of runs and their units beside a
// notebook of summary, coverage, time and per-line source statistics.
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include "core/panel_base.h"
#include "db/query.h"

class HzBar;
class MyListCtrl;
class OwnGauge;
class TextCtrl;
class kxConnection;
class kxProfiler;
class wxMenuToolBar;
namespace vzgrid {
class wxGrid;
}
using vzgrid::wxGrid;

// The totals of one level (all runs, a run, a unit) as the Summary page
// shows them. Averages are 0 when there are no lines, never a division by
// zero.
struct ProfilerTotals {
    wxString unitName, unitStamp, runComment, runDate;
    long runs = 0, lines = 0, covered = 0;
    long packages = 0, procedures = 0, functions = 0, triggers = 0;
    double totalMs = 0, averageMs = 0;
    long longer = 0, longer10 = 0, longer100 = 0;
};

// The Summary grid's rows (label, value) for each level.
std::vector<std::pair<wxString, wxString>> AllRunsSummaryRows(const ProfilerTotals& t);
std::vector<std::pair<wxString, wxString>> RunSummaryRows(const ProfilerTotals& t);
std::vector<std::pair<wxString, wxString>> UnitSummaryRows(const ProfilerTotals& t);
// Covered lines over all lines, 0 without lines.
float CoverageFraction(const ProfilerTotals& t);
// "%12.2f ms" without the leading blanks; "%3.2f" likewise.
wxString ProfilerMs(double ms);
wxString ProfilerNumber(double value);
// A trigger's profiled lines count from its DECLARE or BEGIN line: the text
// from the first line holding either word (upper-cased), whole lines.
wxString TriggerBodyFrom(const wxString& source);
// A unit node's text: the name, or owner.name for another owner.
wxString ProfilerUnitText(const wxString& owner, const wxString& name, const wxString& user);

class profilerItemData : public wxTreeItemData {
public:
    profilerItemData(int run, const COMMOM::kxObjectInfo& info, int unit)
        : runId(run), unitNumber(unit), object(info)
    {
    }
    int runId;
    int unitNumber;
    COMMOM::kxObjectInfo object;
};

class ProfilerExplorer : public wxTreeCtrl {
public:
    ProfilerExplorer(kxProfiler* profiler, wxWindow* parent, int id);
    ~ProfilerExplorer() override;
    void Load();
    void PopulateUnits(const wxTreeItemId& run);
    static int StrTypeToIconId(const wxString& unitType);

private:
    void CreateImageList(int size);
    void OnExpanding(wxTreeEvent& event);
    void OnItemChanged(wxTreeEvent& event);

    kxProfiler* m_profiler;
};

class kxProfiler : public kxPanelBase {
public:
    enum { ID_REFRESH = 6000, ID_REMOVE = 6001, ID_OPEN = 6002, ID_EXPLORER = 6003,
           ID_NOTEBOOK = 6004, ID_LIST = 6005, ID_SOURCE_LIST = 6007 };

    kxProfiler() = default;
    kxProfiler(wxWindow* parent, int id, const COMMOM::kxObjectInfo& info);

    TextCtrl* GetEditor() override { return nullptr; }
    void init() override;

    // True when the profiler tables are there or were made with consent.
    static bool CheckSetupProfiler();
    static bool CreateProfilerTable();

    void InitRunId(int runId);
    void LoadAllRuns();
    void LoadByRunId(int runId);
    void LoadByRunId_UnitNumber(int runId, int unitNumber, const COMMOM::kxObjectInfo& object);
    void LoadSource(int runId, int unitNumber, const COMMOM::kxObjectInfo& object);
    bool IsTabExists(const wxString& title) const;
    void InitialUnitsTime();

    // Deletes the selected run; asks first.
    void Remove();

    ProfilerExplorer* GetExplorer() const { return m_explorer; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxGrid* GetSummaryGrid() const { return m_summaryGrid; }
    OwnGauge* GetGauge() const { return m_gauge; }
    MyListCtrl* GetCoverageList() const { return m_coverageList; }
    MyListCtrl* GetTimeList() const { return m_timeList; }
    MyListCtrl* GetSourceList() const { return m_sourceList; }
    HzBar* GetCoverageChart() const { return m_coverageChart; }
    HzBar* GetTimeChart() const { return m_timeChart; }
    TextCtrl* GetSourceEditor() const { return m_sourceEditor; }
    TextCtrl* GetNoteEditor() const { return m_noteEditor; }
    wxMenuToolBar* GetToolBar() const { return m_toolBar; }

    void OnListSourceSelected(wxListEvent& event);

private:
    void InitToolBar();
    wxWindow* CreateSummaryPanel();
    wxWindow* CreateCoveragePanel();
    wxWindow* CreateTimeStatisticPanel();
    wxWindow* CreateSourecViewPanel();
    void LoadAllRunsSummary();
    void LoadAllRunsCoverage();
    void LoadAllRunsStatistics();
    void FillSummary(const std::vector<std::pair<wxString, wxString>>& rows, const ProfilerTotals& t);
    // Coverage page at run level and above, source page at unit level.
    void ShowLevelPages(bool unitLevel);
    wxString SelectedSuffix(const wxString& format, const wxString& kind) const;
    // Rows (label, value) into a list and a chart.
    void FillListAndChart(MyListCtrl* list, HzBar* chart, const wxString& sql, kxValueList values,
                          int labelColumn, int valueColumn, const wxString& title,
                          const wxString& category, bool sortByValue);

    void RefreshExplorer(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void Open(wxCommandEvent& event);
    void OnTreeExplorerItemChanged(wxTreeEvent& event);

    wxBoxSizer* m_sizer = nullptr;
    wxMenuToolBar* m_toolBar = nullptr;
    ProfilerExplorer* m_explorer = nullptr;
    wxNotebook* m_notebook = nullptr;
    OwnGauge* m_gauge = nullptr;
    wxGrid* m_summaryGrid = nullptr;
    wxPanel* m_coveragePanel = nullptr;
    MyListCtrl* m_coverageList = nullptr;
    HzBar* m_coverageChart = nullptr;
    MyListCtrl* m_timeList = nullptr;
    HzBar* m_timeChart = nullptr;
    wxSplitterWindow* m_sourceSplitter = nullptr;
    MyListCtrl* m_sourceList = nullptr;
    TextCtrl* m_sourceEditor = nullptr;
    TextCtrl* m_noteEditor = nullptr;

    wxDECLARE_DYNAMIC_CLASS(kxProfiler);
    wxDECLARE_EVENT_TABLE();
};

// Lets the main frame open the profiler tab for its Profiler command.
void RegisterProfilerTab();
