/*
 * Turns the text of codesnippet.xml into SnippetNode trees and back with TinyXML. Loading runs
 * from file bytes through ParseSnippetCatalog to ReadNode; saving runs from WriteNode through
 * SnippetCatalogXml to an atomic file write. ReadNode and WriteNode each recurse once per level
 * and must agree on tags and attributes, or a saved catalog reads back differently.
 */
#include "plsql/snippet_catalog.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <tinyxml.h>

#include "editor/file_text.h"
#include "plsql/xml_file.h"

namespace {

// Folders can nest as deep as a user makes them; the reader descends one
// call per level, so far deeper texts are refused.
const int kDeepest = 200;

// TinyXML gives null for an absent attribute, so absent and empty attributes both read as an empty
// string.
wxString Attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? wxString::FromUTF8(value) : wxString();
}

SnippetNode ReadNode(const TiXmlElement* element)
{
    SnippetNode node;
    const std::string tag = element->ValueStr();
    node.kind = tag == "Snippet" ? SnippetNode::GROUP
                : tag == "Root"  ? SnippetNode::FOLDER
                                 : SnippetNode::CODE;
    node.name = Attribute(element, "name");
    node.info = Attribute(element, "info");
    // A code attribute on a group or folder is not read, so the next save drops it.
    if (node.kind == SnippetNode::CODE)
        node.code = Attribute(element, "code");
    // Children are read for every kind, even below a snippet. The depth check in
    // ParseSnippetCatalog bounds this recursion.
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement())
        node.children.push_back(ReadNode(child));
    return node;
}

// The caller owns the returned element until LinkEndChild takes it over.
TiXmlElement* WriteNode(const SnippetNode& node)
{
    const char* tag = node.kind == SnippetNode::GROUP    ? "Snippet"
                      : node.kind == SnippetNode::FOLDER ? "Root"
                                                         : "Code";
    auto* element = new TiXmlElement(tag);
    element->SetAttribute("name", node.name.utf8_string());
    if (node.kind == SnippetNode::CODE)
        element->SetAttribute("code", node.code.utf8_string());
    element->SetAttribute("info", node.info.utf8_string());
    for (const SnippetNode& child : node.children)
        element->LinkEndChild(WriteNode(child));
    return element;
}

void Count(const SnippetNode& node, SnippetCounts& counts)
{
    if (node.kind == SnippetNode::GROUP)
        ++counts.groups;
    else if (node.kind == SnippetNode::FOLDER)
        ++counts.folders;
    else
        ++counts.snippets;
    for (const SnippetNode& child : node.children)
        Count(child, counts);
}

}  // namespace

bool ParseSnippetCatalog(const std::string& bytes, std::vector<SnippetNode>& groups)
{
    // Cleared first, so a failed parse leaves the list empty.
    groups.clear();
    TiXmlDocument doc;
    if (!ParseXmlText(bytes, kDeepest, doc))
        return false;
    const TiXmlElement* root = doc.RootElement();
    if (!root)
        return false;
    // Only the search for the first element filters by tag. With children Code, Snippet, Root, the
    // Code is skipped, and the Root is taken as a top-level folder.
    for (const TiXmlElement* e = root->FirstChildElement("Snippet"); e; e = e->NextSiblingElement())
        groups.push_back(ReadNode(e));
    return true;
}

std::string SnippetCatalogXml(const std::vector<SnippetNode>& groups, bool withEncoding)
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", withEncoding ? "utf-8" : "", ""));
    auto* root = new TiXmlElement("VantrelDev");
    doc.LinkEndChild(root);
    for (const SnippetNode& group : groups)
        root->LinkEndChild(WriteNode(group));
    TiXmlPrinter printer;
    doc.Accept(&printer);
    // The std::string copies the text before the printer and its buffer go.
    return printer.CStr();
}

std::string BuiltinSnippetCatalogXml()
{
    return SnippetCatalogXml(BuiltinSnippets(), true);
}

wxString SnippetFilePath(const wxString& configPath)
{
    return configPath + "/" + "codesnippet.xml";
}

bool CreateSnippetFile(const wxString& path, wxString& error)
{
    // An existing file is kept whatever it holds, so a user's catalog is not replaced by the
    // built-in one.
    if (wxFileName::FileExists(path))
        return true;
    const wxString folder = wxFileName(path).GetPath();
    wxLogNull quiet;  // a folder that cannot be made fails the write below
    // The folder is empty for a bare file name; otherwise missing parent folders are made too.
    if (!folder.empty() && !wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return editor::WriteFileAtomically(path, BuiltinSnippetCatalogXml(), error);
}

bool LoadSnippetFile(const wxString& path, std::vector<SnippetNode>& groups)
{
    std::string bytes;
    if (!ReadXmlFileBytes(path, bytes))
        return false;
    return ParseSnippetCatalog(bytes, groups);
}

bool SaveSnippetFile(const wxString& path, const std::vector<SnippetNode>& groups, wxString& error)
{
    return editor::WriteFileAtomically(path, SnippetCatalogXml(groups), error);
}

SnippetCounts CountSnippets(const std::vector<SnippetNode>& nodes)
{
    SnippetCounts counts;
    // A group holding one folder with two snippets counts as 1, 1 and 2.
    for (const SnippetNode& node : nodes)
        Count(node, counts);
    return counts;
}
