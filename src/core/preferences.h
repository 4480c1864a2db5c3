#pragma once
// The preferences dialog, which is also where every part of the program reads
// its typed preferences: the values live in the dialog's property grid and are
// saved in Config/property.xml under the configuration folder.
#include <vector>

#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include "core/date_text.h"

class wxPropertyGrid;
class wxPGProperty;
class wxPropertyGridEvent;

class kxOptions : public wxDialog {
public:
    enum CONFIGKEY {
        DATE_DISPLAY_FORMAT = 0,
        TIME_DISPLAY_FORMAT,
        DISPLAY_TIME_IN_DATE,
        SHOW_OUTPUT_ON_ERROR,
        SHOW_OUTPUT_ON_SERVER_OUTPUT,
        SHOW_OUTPUT_ON_INFORMATION,
        DBMS_OUTPUT_DEFAULT,
        DBMS_OUTPUT_BUFFER,
        USE_DBA_VIEWS,
        FETCH_SIZE,
        EXTRACT_SHOW_OPTIONS,
        EXTRACT_COMMENTS,
        EXTRACT_SCHEMA_PREFIX,
        EXTRACT_TABLESPACE,
        EXTRACT_STORAGE,
        EXTRACT_PHYSICAL_ATTRIBUTES,
        EXTRACT_GRANTS,
        EXTRACT_BODY_AND_SPEC,
        EXTRACT_SEPARATOR,
        EXTRACT_CONSTRAINTS,
        EXTRACT_TRIGGERS,
        EXTRACT_INDEXES,
        EXTRACT_PRIMARY_KEY_INLINE,
        AUTO_DOT_LOOKUP,
        CODE_COMPLETION_DELAY,
        EDITOR_FONT,
        SQL_EDITOR_FETCH_SIZE,
        COMPARE_TOOL,
        COMPARE_FILE_PATH,
        COMPARE_SWITCHES,
        TEXT_EDITOR,
        TKPROF_PATH,
        FTP_CLIENT,
        SQLPLUS_PATH,
        TNSPING_PATH,
        OCI_LIBRARY,
    };

    // Creates the dialog hidden, with the saved preferences loaded; show it
    // with ShowModal.
    kxOptions(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~kxOptions() override;

    // The current value of a preference. A key without a property logs
    // "Propertid id is invalid" and gives 0, false or the empty text.
    int GetValueInt(CONFIGKEY key);
    bool GetValueBool(CONFIGKEY key);
    wxString GetValueString(CONFIGKEY key);

    // The Oracle date / time format chosen, e.g. "DD-MM-RR".
    wxString GetDateFormat();
    wxString GetTimeFormat();
    // The strftime format paired with the chosen Oracle format, or empty.
    wxString GetStrpDateFormat();
    wxString GetStrpTimeFormat();
    // The Oracle format of timestamp text: "HH24:MI:SS.FF5".
    static wxString GetTimeIntervalFormat();

    // The user's display text of a moment, and of one given as parts (month
    // counted from 0).
    wxString PasteDateTime(const wxDateTime& moment);
    wxString PasteDateTime(int year, int month, int day, int hour, int minute, int second);
    // Parses display text back; an invalid date-time when nothing matches.
    wxDateTime PasteFormat(const wxString& text);

    // Loads / saves Config/property.xml under the configuration folder.
    void ReadFromFile();
    void WriteToFile();

    // The grid, for tests and for callers that drive it like a user.
    wxPropertyGrid* GetGrid() const { return m_grid; }

    // The label of a key's property (also its name in the grid and in
    // property.xml).
    static wxString LabelOf(CONFIGKEY key);

    // The values live in the grid: nothing is copied into it when the dialog
    // is shown again.
    bool TransferDataToWindow() override;

private:
    void ManualPopulateGrid();
    wxPGProperty* FindProperty(CONFIGKEY key);
    static wxString ValueText(wxPGProperty* prop);
    wxString GetDateTimeFormat(CONFIGKEY key);
    wxString ChoiceLabel(const wxString& strftimeFormat, const wxString& oracleFormat) const;
    // The keys whose properties changed since the last save.
    std::vector<CONFIGKEY> ChangedKeys();
    // Tells the main frame about the changes that open sessions must follow.
    void ApplyChanges(const std::vector<CONFIGKEY>& changed);
    // Hands the date and time display settings to the shared date text helpers.
    void PublishDateTextFormat();

    void OnOk(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPropertyChanged(wxPropertyGridEvent& event);

    wxPropertyGrid* m_grid = nullptr;
    wxDateTime m_sample;
};

// The one preferences dialog; null until the main frame creates it at the
// first login.
extern kxOptions* OptManager;

// The path of property.xml under the configuration folder.
wxString PropertyFilePath(const wxString& configPath);

// Reads the date and time display settings saved in property.xml (defaults
// for what is missing), so date text is right before the first login.
DateTextFormat LoadSavedDateTextFormat(const wxString& configPath);
