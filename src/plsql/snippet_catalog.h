#pragma once
// The code snippet catalog without windows: groups, folders and snippets
// as read from and written to codesnippet.xml, and the built-in catalog
// written when the file is missing.
#include <wx/string.h>

#include <string>
#include <vector>

struct SnippetNode {
    enum Kind { GROUP = 0, FOLDER = 1, CODE = 2 };
    wxString name;
    wxString code;  // snippets only
    wxString info;
    int kind = CODE;
    std::vector<SnippetNode> children;
};

// The groups of a catalog text: the root's elements from its first
// "Snippet" on; "Snippet" is a group, "Root" a folder, anything else a
// snippet. False when the text is no XML or nests too deep.
bool ParseSnippetCatalog(const std::string& bytes, std::vector<SnippetNode>& groups);

// The catalog as XML (UTF-8), line breaks in attributes as &#x0A;.
std::string SnippetCatalogXml(const std::vector<SnippetNode>& groups, bool withEncoding = false);

// The built-in catalog.
const std::vector<SnippetNode>& BuiltinSnippets();
std::string BuiltinSnippetCatalogXml();

// <configPath>/codesnippet.xml
wxString SnippetFilePath(const wxString& configPath);

// Writes the built-in catalog when the file is missing; false with the
// reason when it could not be written.
bool CreateSnippetFile(const wxString& path, wxString& error);
bool LoadSnippetFile(const wxString& path, std::vector<SnippetNode>& groups);
// Replaces the file whole; false with the reason.
bool SaveSnippetFile(const wxString& path, const std::vector<SnippetNode>& groups, wxString& error);

// Counts of a tree, for checks: groups, folders, snippets.
struct SnippetCounts {
    int groups = 0;
    int folders = 0;
    int snippets = 0;
};
SnippetCounts CountSnippets(const std::vector<SnippetNode>& nodes);
