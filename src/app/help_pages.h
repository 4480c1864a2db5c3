#pragma once
#include <wx/string.h>

// Help pages are HTML whatever MIME type the desktop's table gives their
// extension: some tables map ".htm" to application/xhtml+xml, and the HTML
// window then shows such a page as plain text, tags and all. Installs a
// filter that reads every .htm/.html page and every (X)HTML type as HTML;
// calling it again does nothing.
void RenderHelpPagesAsHtml();

// Whether a file with this MIME type and location is a help page to render.
bool IsHtmlPage(const wxString& mimeType, const wxString& location);
