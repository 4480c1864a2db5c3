#pragma once
// Parameter set files of the run window: the values typed for one entry
// point, kept as XML (SCHEMA / OBJECT / ENTRY_POINT / ARGUMENTS / ARGUMENT
// with NAME and VALUE). Files are written in UTF-8 and replaced whole, so a
// failed save leaves the previous file as it was.
#include <wx/string.h>

#include <string>
#include <utility>
#include <vector>

using ParameterValues = std::vector<std::pair<wxString, wxString>>;

struct ParameterSet {
    wxString owner;
    wxString object;
    wxString entry;  // the entry item's text
    ParameterValues values;
};

// The document's text.
std::string ParameterSetXml(const ParameterSet& set);

// Writes the file (making its folder when missing); false with the reason.
bool WriteParameterSet(const wxString& path, const ParameterSet& set, wxString& error);

// The NAME and VALUE pairs of a file, in file order; false when the file is
// missing or is no parameter set.
bool ReadParameterSet(const wxString& path, ParameterValues& values);

// A name as one part of a file name: ASCII characters other than letters,
// digits, "_", "$", "#" and "-" become "_", so a name cannot lead out of the
// folder.
wxString ParameterFileNamePart(const wxString& name);

// <configPath>/Config/<object>.<entry>.par, both parts in lower case.
wxString DefaultParameterFile(const wxString& configPath, const wxString& objectName,
                              const wxString& entryName);
