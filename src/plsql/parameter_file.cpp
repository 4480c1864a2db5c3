/*
 * Converts a parameter set to XML and back, and works out the file it is kept in by default.
 * Writing builds a TinyXML document in memory, prints it to a string and hands that to the atomic
 * file writer. Reading walks the same element path down to the arguments and gives up when a step
 * is missing.
 */
#include "plsql/parameter_file.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <tinyxml.h>

#include "editor/file_text.h"
#include "plsql/xml_file.h"

namespace {

const int kDeepest = 64;

wxString Attribute(const TiXmlElement* element, const char* name)
{
    // TinyXML returns null for a missing attribute; it is read as an empty string.
    const char* value = element->Attribute(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

}  // namespace

std::string ParameterSetXml(const ParameterSet& set)
{
    TiXmlDocument doc;
    // LinkEndChild passes ownership to the parent, so the document frees every element made here.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    auto* schema = new TiXmlElement("SCHEMA");
    schema->SetAttribute("NAME", set.owner.utf8_string());
    doc.LinkEndChild(schema);
    auto* object = new TiXmlElement("OBJECT");
    object->SetAttribute("NAME", set.object.utf8_string());
    schema->LinkEndChild(object);
    auto* entry = new TiXmlElement("ENTRY_POINT");
    entry->SetAttribute("NAME", set.entry.utf8_string());
    object->LinkEndChild(entry);
    auto* arguments = new TiXmlElement("ARGUMENTS");
    entry->LinkEndChild(arguments);
    for (const auto& [name, value] : set.values) {
        auto* argument = new TiXmlElement("ARGUMENT");
        argument->SetAttribute("NAME", name.utf8_string());
        argument->SetAttribute("VALUE", value.utf8_string());
        arguments->LinkEndChild(argument);
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.CStr();
}

bool WriteParameterSet(const wxString& path, const ParameterSet& set, wxString& error)
{
    const wxString folder = wxFileName(path).GetPath();
    wxLogNull quiet;  // the caller reports the failure
    // A bare file name has no folder part, and then nothing is created.
    if (!folder.empty() && !wxFileName::DirExists(folder) &&
        !wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
        error = wxString::Format(_("Cannot create the folder %s"), folder);
        return false;
    }
    return editor::WriteFileAtomically(path, ParameterSetXml(set), error);
}

bool ReadParameterSet(const wxString& path, ParameterValues& values)
{
    // Cleared first, so a failed read leaves no values of an earlier file behind.
    values.clear();
    std::string bytes;
    TiXmlDocument doc;
    if (!ReadXmlFileBytes(path, bytes) || !ParseXmlText(bytes, kDeepest, doc))
        return false;
    // The name of the root element is not checked, only the names of the levels below it.
    const TiXmlElement* root = doc.FirstChildElement();
    const TiXmlElement* object = root ? root->FirstChildElement("OBJECT") : nullptr;
    const TiXmlElement* entry = object ? object->FirstChildElement("ENTRY_POINT") : nullptr;
    const TiXmlElement* arguments = entry ? entry->FirstChildElement("ARGUMENTS") : nullptr;
    if (!arguments)
        return false;
    // The list starts at the first node; a file that opens it with anything
    // but an argument (a comment) gives no values.
    const TiXmlNode* first = arguments->FirstChild();
    for (const TiXmlElement* a = first ? first->ToElement() : nullptr; a;
         a = a->NextSiblingElement())
        values.emplace_back(Attribute(a, "NAME"), Attribute(a, "VALUE"));
    return true;
}

wxString ParameterFileNamePart(const wxString& name)
{
    wxString out;
    // For example "my.pkg/a" becomes "my_pkg_a".
    for (wxUniChar c : name) {
        // Letters of other scripts cannot be path separators: they stay.
        const bool keep = !c.IsAscii() || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '$' || c == '#' || c == '-';
        out += keep ? c : wxUniChar('_');
    }
    // A file name part is at least one character long.
    return out.empty() ? wxString("_") : out;
}

wxString DefaultParameterFile(const wxString& configPath, const wxString& objectName,
                              const wxString& entryName)
{
    // Object "EMP_PKG" with entry "Get Name" gives "emp_pkg.get_name.par". The parts cannot
    // contain a dot, so the first one separates object and entry.
    return configPath + "/Config/" + ParameterFileNamePart(objectName.Lower()) + "." +
           ParameterFileNamePart(entryName.Lower()) + ".par";
}
