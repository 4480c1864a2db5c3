/*
 * Reads a whole file into memory and parses XML text with a limit on nesting.
 */
#include "plsql/xml_file.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <tinyxml.h>

#include "core/xml_nesting.h"

bool ReadXmlFileBytes(const wxString& path, std::string& bytes)
{
    wxFFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path, "rb"))
        return false;
    const wxFileOffset length = file.Length();
    if (length < 0)
        return false;
    bytes.resize(static_cast<size_t>(length));
    // An empty file succeeds with empty bytes; a short read fails.
    return length == 0 || file.Read(&bytes[0], bytes.size()) == bytes.size();
}

bool ParseXmlText(const std::string& bytes, int deepest, TiXmlDocument& doc)
{
    // Checked before Parse, since TinyXML itself recurses for nested elements.
    if (XmlNestingDepth(bytes, deepest) > deepest)
        return false;
    doc.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !doc.Error();
}
