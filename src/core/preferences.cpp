/*
 * Builds a property grid that holds the program's preferences, lets callers read them by key as
 * numbers, flags or text, and keeps them in an XML file. Construction fills the grid with defaults
 * and then lays the saved values over them, so a preference missing from the file keeps its
 * default. Edits stay in the grid; OK passes the changed ones to the parent frame, writes the
 * whole grid out and clears the modified marks that tell which keys changed. Date and time
 * settings are also pushed to the shared date text helpers whenever the grid is filled, loaded or
 * edited.
 */
#include "core/preferences.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include <tinyxml.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "core/frame_host.h"
#include "core/options.h"
#include "core/row_spin_editor.h"
#include "core/scroll_safe_property_grid.h"
#include "core/xml_nesting.h"

kxOptions* OptManager = nullptr;

namespace {

const wxWindowID kGridId = 6000;

struct KeyLabel {
    kxOptions::CONFIGKEY key;
    const char* label;
};

// Each label does three jobs: it is shown in the grid, it is the property's name there, and it is
// the NAME looked up in property.xml. Rewording one, even to mend its spelling, means values saved
// under the old text are no longer found.
const KeyLabel kLabels[] = {
    {kxOptions::DATE_DISPLAY_FORMAT, "Date display format"},
    {kxOptions::TIME_DISPLAY_FORMAT, "Time display format"},
    {kxOptions::DISPLAY_TIME_IN_DATE, "Display time in DATE fields"},
    {kxOptions::SHOW_OUTPUT_ON_ERROR, "Errors"},
    {kxOptions::SHOW_OUTPUT_ON_SERVER_OUTPUT, "Server Output"},
    {kxOptions::SHOW_OUTPUT_ON_INFORMATION, "Information"},
    {kxOptions::DBMS_OUTPUT_DEFAULT, "DBMS Output On by default"},
    {kxOptions::DBMS_OUTPUT_BUFFER, "DBMS Output buffer(bytes)"},
    {kxOptions::USE_DBA_VIEWS, "Enable using DBA dictionary view"},
    {kxOptions::FETCH_SIZE, "Fetch Size"},
    {kxOptions::EXTRACT_SHOW_OPTIONS, "Show options before each Extract DDL"},
    {kxOptions::EXTRACT_COMMENTS, "Generate Comments"},
    {kxOptions::EXTRACT_SCHEMA_PREFIX, "Prefix with schema name"},
    {kxOptions::EXTRACT_TABLESPACE, "Include \"Tablespace name\""},
    {kxOptions::EXTRACT_STORAGE, "Include \"Storage clause\""},
    {kxOptions::EXTRACT_PHYSICAL_ATTRIBUTES, "Include \"Physical attributes clauses\""},
    {kxOptions::EXTRACT_GRANTS, "Include \"Grant\""},
    {kxOptions::EXTRACT_BODY_AND_SPEC, "Body and Spec for packages/objects"},
    {kxOptions::EXTRACT_SEPARATOR, "Separator Character"},
    {kxOptions::EXTRACT_CONSTRAINTS, "Include \"Constraints\""},
    {kxOptions::EXTRACT_TRIGGERS, "Include \"Triggers\""},
    {kxOptions::EXTRACT_INDEXES, "Include \"Indexes\""},
    {kxOptions::EXTRACT_PRIMARY_KEY_INLINE, "Include \"Primary key\" in Table Defination"},
    {kxOptions::AUTO_DOT_LOOKUP, "Automatic Dot Lookup"},
    {kxOptions::CODE_COMPLETION_DELAY, "Code Completion Delays(milliseconds"},
    {kxOptions::EDITOR_FONT, "Font"},
    {kxOptions::SQL_EDITOR_FETCH_SIZE, "SQL Editor Fetch Size"},
    {kxOptions::COMPARE_TOOL, "External Comparison Executed File(Exe)"},
    {kxOptions::COMPARE_FILE_PATH, "Compare File Path"},
    {kxOptions::COMPARE_SWITCHES, "Addition Switch"},
    {kxOptions::TEXT_EDITOR, "Text Editor"},
    {kxOptions::TKPROF_PATH, "Oracle Tkprof"},
    {kxOptions::FTP_CLIENT, "Ftp Client"},
    {kxOptions::SQLPLUS_PATH, "SQL*Plus"},
    {kxOptions::TNSPING_PATH, "TnsPing"},
    {kxOptions::OCI_LIBRARY, "OCI Library (empty is autodetect)"},
};

// The face of the default editor font: a fixed-pitch face every Debian
// desktop has.
const char* const kEditorFace = "DejaVu Sans Mono";

// The editor font. Its text lists the parts in the order readers of the
// preference rely on: point size; family; face name; style; weight;
// underlined (the editor takes the face from the third field).
class EditorFontProperty : public wxFontProperty {
public:
    using wxFontProperty::wxFontProperty;

    // Makes the text that is shown and also saved, for example "12; Teletype; DejaVu Sans Mono;
    // Normal; Normal; Not Underlined". StringToValue has to accept whatever is written here, so
    // the two change together.
    wxString ValueToString(wxVariant& value, int argFlags = 0) const override
    {
        wxFont font;
        font << value;
        if (!font.IsOk())
            return wxFontProperty::ValueToString(value, argFlags);
        return wxString::Format("%d; %s; %s; %s; %s; %s", font.GetPointSize(),
                                Label(kFamilies, font.GetFamily()), font.GetFaceName(),
                                Label(kStyles, font.GetStyle()), Label(kWeights, font.GetWeight()),
                                font.GetUnderlined() ? "Underlined" : "Not Underlined");
    }

    // Rebuilds a font from the six fields that ValueToString writes. Returning false leaves the
    // property with the font it had, so damaged saved text keeps the default.
    bool StringToValue(wxVariant& variant, const wxString& text, int) const override
    {
        // The '\0' switches off wxSplit's escape character, which is a backslash by default, so a
        // backslash in the text stays an ordinary character.
        wxArrayString parts = wxSplit(text, ';', '\0');
        if (parts.size() != 6)
            return false;
        for (wxString& part : parts)
            part.Trim(true).Trim(false);
        long size = 0;
        // The point size must be a whole number above zero: "12" passes, while "0" and "12.5" are
        // refused.
        if (!parts[0].ToLong(&size) || size <= 0)
            return false;
        // Family, style and weight that can't be read fall back to teletype, normal and normal
        // instead of rejecting the whole font. For the last field, text other than exactly
        // "Underlined" means no underline.
        wxFont font(wxFontInfo(static_cast<int>(size))
                        .Family(static_cast<wxFontFamily>(Value(kFamilies, parts[1], wxFONTFAMILY_TELETYPE)))
                        .FaceName(parts[2])
                        .Style(static_cast<wxFontStyle>(Value(kStyles, parts[3], wxFONTSTYLE_NORMAL)))
                        .Weight(Value(kWeights, parts[4], wxFONTWEIGHT_NORMAL))
                        .Underlined(parts[5] == "Underlined"));
        if (!font.IsOk())
            return false;
        variant << font;
        return true;
    }

private:
    struct Named {
        int value;
        const char* label;
    };
    static constexpr Named kFamilies[] = {
        {wxFONTFAMILY_DEFAULT, "Default"}, {wxFONTFAMILY_DECORATIVE, "Decorative"},
        {wxFONTFAMILY_ROMAN, "Roman"},     {wxFONTFAMILY_SCRIPT, "Script"},
        {wxFONTFAMILY_SWISS, "Swiss"},     {wxFONTFAMILY_MODERN, "Modern"},
        {wxFONTFAMILY_TELETYPE, "Teletype"}};
    static constexpr Named kStyles[] = {
        {wxFONTSTYLE_NORMAL, "Normal"}, {wxFONTSTYLE_SLANT, "Slant"}, {wxFONTSTYLE_ITALIC, "Italic"}};
    static constexpr Named kWeights[] = {
        {wxFONTWEIGHT_THIN, "Thin"},     {wxFONTWEIGHT_EXTRALIGHT, "ExtraLight"},
        {wxFONTWEIGHT_LIGHT, "Light"},   {wxFONTWEIGHT_NORMAL, "Normal"},
        {wxFONTWEIGHT_MEDIUM, "Medium"}, {wxFONTWEIGHT_SEMIBOLD, "SemiBold"},
        {wxFONTWEIGHT_BOLD, "Bold"},     {wxFONTWEIGHT_EXTRABOLD, "ExtraBold"},
        {wxFONTWEIGHT_HEAVY, "Heavy"},   {wxFONTWEIGHT_EXTRAHEAVY, "ExtraHeavy"}};

    template <size_t N>
    static wxString Label(const Named (&table)[N], int value)
    {
        // A value without a name is written as its number, which Value can read back: an unlisted
        // weight of 450 becomes "450" and then 450 again.
        for (const Named& n : table)
            if (n.value == value)
                return n.label;
        return wxString::Format("%d", value);
    }
    template <size_t N>
    static int Value(const Named (&table)[N], const wxString& label, int fallback)
    {
        // Names are matched first, with case counting; text that is no listed name is tried as a
        // number, and the fallback is used only when that fails too.
        for (const Named& n : table)
            if (label == n.label)
                return n.value;
        long number = 0;
        return label.ToLong(&number) ? static_cast<int>(number) : fallback;
    }
};

wxString ToWx(const char* utf8)
{
    // TinyXML returns a null pointer for an absent attribute; here that becomes the empty text.
    return wxString::FromUTF8(utf8 ? utf8 : "");
}

// Visits every element of the document, depth-first.
template <typename Visit>
void WalkElements(const TiXmlNode* node, Visit visit)
{
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* element = child->ToElement())
            visit(element);
        // Recursion takes one stack frame for each level of nesting, which is why ReadPropertyFile
        // limits the depth before the document gets here.
        WalkElements(child, visit);
    }
}

// The NAME -> VALUE pairs of every element of property.xml; false when the
// file is missing or does not parse.
bool ReadPropertyFile(const wxString& path, std::map<wxString, wxString>& values)
{
    if (!wxFileName::FileExists(path))
        return false;
    // The file holds four levels; a reader that followed any depth would
    // crash on a damaged one at every start.
    constexpr int kDeepest = 64;
    std::ifstream in(path.fn_str(), std::ios::binary);
    if (!in)
        return false;
    // The raw bytes are read first so that the nesting can be measured before TinyXML, whose
    // parser is itself recursive, sees the file. A measured depth of 64 is still accepted.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (XmlNestingDepth(bytes, kDeepest) > kDeepest) {
        wxLogWarning(_("The preferences file \"%s\" nests its elements more than %d levels deep "
                       "and was not read; the default preferences are used."),
                     path, kDeepest);
        return false;
    }
    TiXmlDocument doc;
    if (!doc.LoadFile(path.utf8_str().data()))
        return false;
    // Categories carry a NAME too, so they land in the map with an empty value beside the real
    // preferences. When a name occurs twice, the later element in document order wins.
    WalkElements(&doc, [&](const TiXmlElement* element) {
        const char* name = element->Attribute("NAME");
        if (!name)
            return;
        values[ToWx(name)] = ToWx(element->Attribute("VALUE"));
    });
    return true;
}

}  // namespace

wxString PropertyFilePath(const wxString& configPath)
{
    return configPath + "/Config/property.xml";
}

// Works from the file alone, without a dialog. Each setting is filled in separately, so one
// unknown or absent entry leaves the defaults of just that part in place.
DateTextFormat LoadSavedDateTextFormat(const wxString& configPath)
{
    DateTextFormat format;
    std::map<wxString, wxString> saved;
    if (!ReadPropertyFile(PropertyFilePath(configPath), saved))
        return format;
    // The file holds the Oracle format, and the table turns it into the strftime format needed
    // here. Indexing the map yields an empty text for a missing entry, which is then looked up
    // like any other.
    auto date = OracleDateFormats().find(saved[kxOptions::LabelOf(kxOptions::DATE_DISPLAY_FORMAT)]);
    if (date != OracleDateFormats().end())
        format.dateFormat = date->second;
    auto time = OracleTimeFormats().find(saved[kxOptions::LabelOf(kxOptions::TIME_DISPLAY_FORMAT)]);
    if (time != OracleTimeFormats().end())
        format.timeFormat = time->second;
    // This one uses find, so that an absent entry keeps the default mode and no empty text is
    // handed to TimeInDateFromLabel.
    auto mode = saved.find(kxOptions::LabelOf(kxOptions::DISPLAY_TIME_IN_DATE));
    if (mode != saved.end())
        format.timeInDate = TimeInDateFromLabel(mode->second);
    return format;
}

// Gives the empty text for a key that has no entry in kLabels; FindProperty relies on that to
// report such a key as having no property.
wxString kxOptions::LabelOf(CONFIGKEY key)
{
    for (const KeyLabel& entry : kLabels)
        if (entry.key == key)
            return entry.label;
    return wxString();
}

kxOptions::kxOptions(wxWindow* parent, wxWindowID id)
    : wxDialog(parent, id, _("Options"), wxDefaultPosition, wxSize(400, 550),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
{
    // Command events stop at the dialog, so clicks on its buttons do not travel on to handlers of
    // the parent window.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);

    auto* box = new wxBoxSizer(wxVERTICAL);
    m_grid = new ScrollSafePropertyGrid(this, kGridId, wxDefaultPosition, wxDefaultSize,
                                wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER | wxPG_TOOLTIPS |
                                    wxSUNKEN_BORDER);
    box->Add(m_grid, 1, wxEXPAND | wxALL, 1);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_HELP, _("&Help")), 0, wxALL, 2);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALL, 2);
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALL, 2);
    box->Add(buttons, 0, wxEXPAND);
    SetSizer(box);

    // The order matters: loading only sets values on properties that already exist, and the width
    // measured below needs the finished grid.
    ManualPopulateGrid();
    ReadFromFile();
    // The splitter stays in the middle: the dialog is made wide enough that
    // the label half shows every label whole.
    int labels = 0;
    // An estimate of how far one level of nesting shifts a label to the right, in pixels.
    const int indent = m_grid->GetMarginWidth() + m_grid->GetCharHeight();
    for (wxPropertyGridIterator it = m_grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
        const wxPGProperty* prop = *it;
        const int width = m_grid->GetTextExtent(prop->GetLabel()).x + int(prop->GetDepth()) * indent;
        labels = std::max(labels, width + 8);
    }
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_grid);
    // The dialog only grows, never shrinks. With labels 300 wide and a scroll bar of 15 it needs 2
    // * 300 + 15 + 16 = 631, so a width of 400 is raised to 631; with labels of 150 the need is
    // 331 and 400 stays.
    SetSize(std::max(GetSize().x, 2 * labels + scrollBar + 16), GetSize().y);
    m_grid->SetSplitterPosition(labels);
    Layout();
    CentreOnParent();

    Bind(wxEVT_BUTTON, &kxOptions::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &kxOptions::OnHelp, this, wxID_HELP);
    Bind(wxEVT_BUTTON, &kxOptions::OnCancel, this, wxID_CANCEL);
    m_grid->Bind(wxEVT_PG_CHANGED, &kxOptions::OnPropertyChanged, this);
}

kxOptions::~kxOptions()
{
    // The global is cleared only when it points at this dialog, so destroying another instance
    // leaves it usable.
    if (OptManager == this)
        OptManager = nullptr;
}

// Joins a sample and the Oracle format, as in "05-03-24 (DD-MM-RR)". GetDateTimeFormat takes the
// format back out of the parentheses, so the shape of this text must not change on one side alone.
wxString kxOptions::ChoiceLabel(const wxString& strftimeFormat, const wxString& oracleFormat) const
{
    return wxString::Format("%s (%s)", m_sample.Format(strftimeFormat), oracleFormat);
}

// Creates the properties with their defaults. Each one is named by LabelOf, which is how
// FindProperty gets from a key to its property later.
void kxOptions::ManualPopulateGrid()
{
    // Taken once and then kept: ReadFromFile builds the choice texts again from the same moment,
    // and they would not match the list if the sample had moved on.
    m_sample = wxDateTime::Now();
    auto label = [](CONFIGKEY key) { return LabelOf(key); };
    auto add = [&](wxPGProperty* parent, wxPGProperty* prop) { return m_grid->AppendIn(parent, prop); };
    // Without a parent the category goes to the top level of the grid. Its translated text serves
    // as both label and name.
    auto category = [&](wxPGProperty* parent, const wxString& text) {
        auto* cat = new wxPropertyCategory(text, text);
        return parent ? m_grid->AppendIn(parent, cat) : m_grid->Append(cat);
    };
    auto boolean = [&](wxPGProperty* parent, CONFIGKEY key, bool value) {
        wxPGProperty* prop = add(parent, new wxBoolProperty(label(key), label(key), value));
        prop->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    };
    // A max of 0 means no upper limit. The output buffer, for example, starts at 1000000 with a
    // minimum of 1024 and no maximum, while the fetch size starts at 500 and is bounded by 40 and
    // 2048.
    auto integer = [&](wxPGProperty* parent, CONFIGKEY key, long value, long min, long max,
                       bool spin) {
        wxPGProperty* prop = add(parent, new wxIntProperty(label(key), label(key), value));
        prop->SetAttribute(wxPG_ATTR_MIN, min);
        if (max > 0)
            prop->SetAttribute(wxPG_ATTR_MAX, max);
        if (spin)
            prop->SetEditor(RowSpinEditor::Get());
    };
    auto program = [&](wxPGProperty* parent, CONFIGKEY key, const wxString& wildcard,
                       const wxString& title) {
        wxPGProperty* prop = add(parent, new wxFileProperty(label(key), label(key), wxString()));
        prop->SetAttribute(wxPG_FILE_WILDCARD, wildcard);
        prop->SetAttribute(wxPG_DIALOG_TITLE, title);
        prop->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
    };
    // The empty wxArrayInt makes the property number its choices from 0, so its stored value is
    // the position in labels. That is also what initial refers to, and what GetValueInt returns
    // for such a key.
    auto choice = [&](wxPGProperty* parent, CONFIGKEY key, const wxArrayString& labels, int initial) {
        add(parent, new wxEnumProperty(label(key), label(key), labels, wxArrayInt(), initial));
    };

    wxPGProperty* general = category(nullptr, _("General"));
    wxArrayString dates, times;
    // The choices follow the order of the format tables, and the entry that comes first there is
    // the default.
    for (const auto& f : OracleDateFormats())
        dates.Add(ChoiceLabel(f.second, f.first));
    for (const auto& f : OracleTimeFormats())
        times.Add(ChoiceLabel(f.second, f.first));
    choice(general, DATE_DISPLAY_FORMAT, dates, 0);
    choice(general, TIME_DISPLAY_FORMAT, times, 0);
    wxArrayString timeInDate;
    // These three texts are left untranslated because they are saved as they stand and turned back
    // into a mode by TimeInDateFromLabel. The initial choice, position 1, is "When present".
    timeInDate.Add("Never");
    timeInDate.Add("When present");
    timeInDate.Add("Always");
    choice(general, DISPLAY_TIME_IN_DATE, timeInDate, 1);
    wxPGProperty* output = category(general, _("Automatically Show Output Window"));
    boolean(output, SHOW_OUTPUT_ON_ERROR, true);
    boolean(output, SHOW_OUTPUT_ON_SERVER_OUTPUT, true);
    boolean(output, SHOW_OUTPUT_ON_INFORMATION, false);

    wxPGProperty* session = category(nullptr, _("Session"));
    boolean(session, DBMS_OUTPUT_DEFAULT, false);
    integer(session, DBMS_OUTPUT_BUFFER, 1000000, 1024, 0, true);
    boolean(session, USE_DBA_VIEWS, false);
    integer(session, FETCH_SIZE, 500, 40, 2048, false);

    wxPGProperty* extract = category(nullptr, _("Extract DDL"));
    boolean(extract, EXTRACT_SHOW_OPTIONS, true);
    boolean(extract, EXTRACT_COMMENTS, true);
    boolean(extract, EXTRACT_SCHEMA_PREFIX, false);
    boolean(extract, EXTRACT_TABLESPACE, true);
    boolean(extract, EXTRACT_STORAGE, true);
    boolean(extract, EXTRACT_PHYSICAL_ATTRIBUTES, true);
    boolean(extract, EXTRACT_GRANTS, false);
    boolean(extract, EXTRACT_BODY_AND_SPEC, true);
    wxArrayString separators;
    separators.Add("/");
    separators.Add(";");
    choice(extract, EXTRACT_SEPARATOR, separators, 0);
    wxPGProperty* tables = category(extract, _("Table/View Specific"));
    boolean(tables, EXTRACT_CONSTRAINTS, true);
    boolean(tables, EXTRACT_TRIGGERS, true);
    boolean(tables, EXTRACT_INDEXES, true);

    wxPGProperty* editor = category(nullptr, _("Code Editor"));
    boolean(editor, AUTO_DOT_LOOKUP, true);
    integer(editor, CODE_COMPLETION_DELAY, 300, 100, 0, true);
    wxFont font(12, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                kEditorFace);
    add(editor, new EditorFontProperty(label(EDITOR_FONT), label(EDITOR_FONT), font));
    integer(editor, SQL_EDITOR_FETCH_SIZE, 40, 40, 2048, false);

    wxPGProperty* diff = category(nullptr, _("DIFFERENCE VIEWER"));
    program(diff, COMPARE_TOOL, "Exe Files (*.exe)|*.*", "Choose Exteranl Comparison Exe");
    add(diff, new wxDirProperty(label(COMPARE_FILE_PATH), label(COMPARE_FILE_PATH), wxGetHomeDir()));
    add(diff, new wxStringProperty(label(COMPARE_SWITCHES), label(COMPARE_SWITCHES), wxString()));

    wxPGProperty* external = category(nullptr, _("External Program"));
    program(external, TEXT_EDITOR, "Exe Files (*.exe)|*.*", "Choose Text Editor");
    program(external, TKPROF_PATH, "Exe Files (*)|*", "Choose Oracle Tkprof Executed");
    program(external, FTP_CLIENT, "Exe Files (*)|*", "Choose Ftp Client");
    program(external, SQLPLUS_PATH, "Exe Files (*)|*", "Choose Oracle SQL*Plus");
    program(external, TNSPING_PATH, "Exe Files (*)|*", "Choose Oracle Tnsping");

    // Publishes the defaults here because ReadFromFile returns early, without publishing, when
    // there is no readable file.
    PublishDateTextFormat();
}

// A program's whole path, not only its file name: the program is started
// by that text.
wxString kxOptions::ValueText(wxPGProperty* prop)
{
    if (wxDynamicCast(prop, wxFileProperty))
        return prop->GetValueAsString(wxPG_FULL_VALUE);
    return prop->GetValueAsString();
}

// Returns null for a key without a label, for a label without a property, and for a name that
// belongs to a category. Callers have to check before using the result.
wxPGProperty* kxOptions::FindProperty(CONFIGKEY key)
{
    const wxString name = LabelOf(key);
    if (name.empty())
        return nullptr;
    wxPGProperty* prop = m_grid->GetPropertyByName(name);
    if (prop && prop->IsCategory())
        return nullptr;
    return prop;
}

// Converts by the type the grid stores: a number as it is, a flag to 1 or 0, and anything else by
// reading its text, with 0 when that is no whole number. A choice gives its position, so "When
// present" yields 1.
int kxOptions::GetValueInt(CONFIGKEY key)
{
    wxPGProperty* prop = FindProperty(key);
    if (!prop) {
        wxLogError("Propertid id is invalid");
        return 0;
    }
    wxVariant value = prop->GetValue();
    if (value.GetType() == "long")
        return static_cast<int>(value.GetLong());
    if (value.GetType() == "bool")
        return value.GetBool() ? 1 : 0;
    long number = 0;
    return prop->GetValueAsString().ToLong(&number) ? static_cast<int>(number) : 0;
}

// Accepts a flag, or a number where nonzero counts as true. Unlike GetValueInt it does not try to
// read text: a value of another type gives false.
bool kxOptions::GetValueBool(CONFIGKEY key)
{
    wxPGProperty* prop = FindProperty(key);
    if (!prop) {
        wxLogError("Propertid id is invalid");
        return false;
    }
    wxVariant value = prop->GetValue();
    if (value.GetType() == "bool")
        return value.GetBool();
    if (value.GetType() == "long")
        return value.GetLong() != 0;
    return false;
}

wxString kxOptions::GetValueString(CONFIGKEY key)
{
    wxPGProperty* prop = FindProperty(key);
    if (!prop) {
        wxLogError("Propertid id is invalid");
        return wxString();
    }
    return ValueText(prop);
}

// Cuts the Oracle format out of a choice text. In "05-03-24 (DD-MM-RR)" the parenthesis is at 9
// and the length is 19, so 19 - 9 - 2 = 8 characters are taken from position 10, giving
// "DD-MM-RR". The first parenthesis counts, so the sample before it must not contain one.
wxString kxOptions::GetDateTimeFormat(CONFIGKEY key)
{
    wxString text = GetValueString(key);
    size_t open = text.find('(');
    // Without the length test, a text ending in "(" would make the unsigned subtraction below wrap
    // around to a huge count.
    if (open == wxString::npos || text.length() < open + 2)
        return wxString();
    return text.substr(open + 1, text.length() - open - 2);
}

wxString kxOptions::GetDateFormat()
{
    return GetDateTimeFormat(DATE_DISPLAY_FORMAT);
}

wxString kxOptions::GetTimeFormat()
{
    return GetDateTimeFormat(TIME_DISPLAY_FORMAT);
}

wxString kxOptions::GetStrpDateFormat()
{
    auto it = OracleDateFormats().find(GetDateFormat());
    return it == OracleDateFormats().end() ? wxString() : it->second;
}

wxString kxOptions::GetStrpTimeFormat()
{
    auto it = OracleTimeFormats().find(GetTimeFormat());
    return it == OracleTimeFormats().end() ? wxString() : it->second;
}

wxString kxOptions::GetTimeIntervalFormat()
{
    return wxString("HH24:MI:SS") + ".FF5";
}

// Takes the formats from the grid on each call, so an edit shows in the result even before it is
// saved.
wxString kxOptions::PasteDateTime(const wxDateTime& moment)
{
    DateTextFormat format;
    format.dateFormat = GetStrpDateFormat();
    format.timeFormat = GetStrpTimeFormat();
    format.timeInDate = TimeInDateFromLabel(GetValueString(DISPLAY_TIME_IN_DATE));
    return FormatDateText(moment, format);
}

wxString kxOptions::PasteDateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Parts that make no real moment give the empty text instead of reaching the wxDateTime
    // constructor: month 1 with day 30 is refused, since February never has 30 days. The month is
    // tested first because GetNumberOfDays needs a valid one.
    if (month < 0 || month > 11 || day < 1 ||
        day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month), year) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return wxString();
    return PasteDateTime(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day),
                                    static_cast<wxDateTime::Month>(month), year,
                                    static_cast<wxDateTime::wxDateTime_t>(hour),
                                    static_cast<wxDateTime::wxDateTime_t>(minute),
                                    static_cast<wxDateTime::wxDateTime_t>(second)));
}

// Only the two formats are set; the choice of when to show the time keeps its default here, unlike
// in PasteDateTime.
wxDateTime kxOptions::PasteFormat(const wxString& text)
{
    DateTextFormat format;
    format.dateFormat = GetStrpDateFormat();
    format.timeFormat = GetStrpTimeFormat();
    return ParseDateText(text, format);
}

// The helpers work from the settings handed over here, so this has to run after each change to one
// of the three properties it reads.
void kxOptions::PublishDateTextFormat()
{
    DateTextFormat format;
    format.dateFormat = GetStrpDateFormat();
    format.timeFormat = GetStrpTimeFormat();
    format.timeInDate = TimeInDateFromLabel(GetValueString(DISPLAY_TIME_IN_DATE));
    SetDisplayDateTextFormat(format);
}

// Lays the saved values over what the grid holds now. A preference that the file does not mention
// keeps its current value, which on a later call need not be the default.
void kxOptions::ReadFromFile()
{
    std::map<wxString, wxString> saved;
    if (!ReadPropertyFile(PropertyFilePath(Options::GetOption("ConfigPath")), saved))
        return;
    m_grid->Freeze();
    for (const KeyLabel& entry : kLabels) {
        auto value = saved.find(entry.label);
        wxPGProperty* prop = FindProperty(entry.key);
        if (value == saved.end() || !prop)
            continue;
        wxString text = value->second;
        // The file has the bare Oracle format, but the grid's choices carry a sample in front, so
        // "DD-MM-RR" is first expanded to its full choice text. A format that is not in the table
        // is passed on unchanged.
        if (entry.key == DATE_DISPLAY_FORMAT || entry.key == TIME_DISPLAY_FORMAT) {
            const auto& formats =
                entry.key == DATE_DISPLAY_FORMAT ? OracleDateFormats() : OracleTimeFormats();
            auto format = formats.find(text);
            if (format != formats.end())
                text = ChoiceLabel(format->second, text);
        }
        m_grid->SetPropertyValueString(prop, text);
    }
    m_grid->Thaw();
    // Loaded values count as saved. Otherwise ChangedKeys could report them as edits by the user.
    m_grid->ClearModifiedStatus();
    // Values set from code raise no wxEVT_PG_CHANGED, so OnPropertyChanged does not do this for
    // us.
    PublishDateTextFormat();
}

void kxOptions::WriteToFile()
{
    TiXmlDocument doc;
    // LinkEndChild hands each node to its parent, so the document frees the whole tree and nothing
    // here is deleted by hand.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* root = new TiXmlElement("VantrelDev");
    doc.LinkEndChild(root);

    const wxString dateLabel = LabelOf(DATE_DISPLAY_FORMAT);
    const wxString timeLabel = LabelOf(TIME_DISPLAY_FORMAT);
    // Mirrors the grid's tree: categories hold their properties and
    // sub-categories; a property's own children (the font's parts) are not
    // written separately.
    std::function<void(wxPGProperty*, TiXmlElement*)> write = [&](wxPGProperty* parent,
                                                                  TiXmlElement* into) {
        for (unsigned int i = 0; i < parent->GetChildCount(); ++i) {
            wxPGProperty* prop = parent->Item(i);
            if (prop->IsCategory()) {
                auto* element = new TiXmlElement("CATEGORY");
                element->SetAttribute("NAME", prop->GetLabel().utf8_str().data());
                into->LinkEndChild(element);
                // Recursion goes into categories only, and the nesting in the file follows the
                // nesting in the grid. Reading ignores that nesting and goes by NAME.
                write(prop, element);
                continue;
            }
            wxString value = ValueText(prop);
            // Only the Oracle format is saved for these two. The sample in front of it comes from
            // the moment the dialog was built and would match no choice in a later run.
            if (prop->GetName() == dateLabel)
                value = GetDateFormat();
            else if (prop->GetName() == timeLabel)
                value = GetTimeFormat();
            auto* element = new TiXmlElement("PROPERTY");
            element->SetAttribute("NAME", prop->GetLabel().utf8_str().data());
            element->SetAttribute("VALUE", value.utf8_str().data());
            into->LinkEndChild(element);
        }
    };
    write(m_grid->GetRoot(), root);

    // The document is printed to memory in full before the target file is touched.
    TiXmlPrinter printer;
    doc.Accept(&printer);
    wxString path = PropertyFilePath(Options::GetOption("ConfigPath"));
    // Creates the missing folders on the way to the file; with wxPATH_MKDIR_FULL a folder that
    // already exists is no error.
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    options_io::WriteTextFileAtomically(path, wxString::FromUTF8(printer.CStr()));
}

// Relies on the grid's modified marks, so it must run before ClearModifiedStatus. The keys come in
// the order of kLabels.
std::vector<kxOptions::CONFIGKEY> kxOptions::ChangedKeys()
{
    std::vector<CONFIGKEY> changed;
    for (const KeyLabel& entry : kLabels) {
        wxPGProperty* prop = FindProperty(entry.key);
        if (prop && m_grid->IsPropertyModified(prop))
            changed.push_back(entry.key);
    }
    return changed;
}

void kxOptions::ApplyChanges(const std::vector<CONFIGKEY>& changed)
{
    // The parent is asked whether it is a kxFrameHost; under another kind of window, or none,
    // there is nobody to tell and the changes are just saved.
    auto* frame = dynamic_cast<kxFrameHost*>(GetParent());
    if (!frame)
        return;
    auto has = [&](CONFIGKEY key) {
        return std::find(changed.begin(), changed.end(), key) != changed.end();
    };
    if (has(USE_DBA_VIEWS))
        frame->EnableAllDbaViews(GetValueBool(USE_DBA_VIEWS));
    // One call covers both formats, so changing the date and the time together does not notify the
    // frame twice.
    if (has(DATE_DISPLAY_FORMAT) || has(TIME_DISPLAY_FORMAT))
        frame->ChangeSesssionDateformat();
    if (has(FETCH_SIZE))
        frame->ChangeSessionFetchSize(GetValueInt(FETCH_SIZE));
}

bool kxOptions::TransferDataToWindow()
{
    // Showing the dialog would hand this on to every child's validator. The
    // editor of the selected file or folder property carries the grid's file
    // validator, whose value is a placeholder empty text: the kept dialog,
    // shown again, blanked the path in that editor, and the blank became
    // the preference (saved by the next OK).
    return true;
}

void kxOptions::OnOk(wxCommandEvent&)
{
    // Text still being typed in the open cell is not yet a property value; without this step it
    // would be missed by the test below and not saved.
    m_grid->CommitChangesFromEditor();
    if (m_grid->IsAnyModified()) {
        // The changed keys are collected while the marks are still set. When nothing was modified,
        // neither the frame nor the file is touched.
        ApplyChanges(ChangedKeys());
        WriteToFile();
        m_grid->ClearModifiedStatus();
    }
    EndModal(wxID_OK);
}

void kxOptions::OnHelp(wxCommandEvent&)
{
    ReadFromFile();
}

void kxOptions::OnCancel(wxCommandEvent&)
{
    EndModal(wxID_CANCEL);
}

// Runs for each edit the grid accepts, so date text follows the new setting at once, before OK is
// pressed. Skip lets further handlers see the event.
void kxOptions::OnPropertyChanged(wxPropertyGridEvent& event)
{
    PublishDateTextFormat();
    event.Skip();
}
