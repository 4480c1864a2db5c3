#pragma once
// Reading the workbench's small XML files (parameter sets, the snippet
// catalog): the whole file as bytes, and a parse that refuses texts nested
// deeper than any such file is, before the recursive reader sees them.
#include <wx/string.h>

#include <string>

class TiXmlDocument;

// False when the file is missing or cannot be read whole.
bool ReadXmlFileBytes(const wxString& path, std::string& bytes);
// Parses UTF-8 text; false when it nests deeper than `deepest` or is no XML.
bool ParseXmlText(const std::string& bytes, int deepest, TiXmlDocument& doc);
