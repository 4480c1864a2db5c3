#include "app/help_pages.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/htmlfilt.h>
#include <wx/html/htmlpars.h>
#include <wx/html/htmlwin.h>
#include <wx/stream.h>
#include <wx/strconv.h>

#include <string>

namespace {

// Reads a page as HTML, in the character set its type or its <meta> tag
// names; without either, as UTF-8 when it is valid UTF-8, else as Latin-1.
class HelpPageFilter : public wxHtmlFilter {
public:
    bool CanRead(const wxFSFile& file) const override
    {
        return IsHtmlPage(file.GetMimeType(), file.GetLocation());
    }

    wxString ReadFile(const wxFSFile& file) const override
    {
        wxInputStream* in = file.GetStream();
        if (!in)
            return wxString();
        std::string bytes;
        char buffer[16384];
        while (in->Read(buffer, sizeof buffer).LastRead() > 0)
            bytes.append(buffer, in->LastRead());
        wxString charset = file.GetMimeType().AfterFirst(';').AfterFirst('=').Trim().Trim(false);
        if (charset.empty())
            charset = wxHtmlParser::ExtractCharsetInformation(wxString(bytes.data(), wxConvISO8859_1,
                                                                       bytes.size()));
        if (!charset.empty()) {
            wxCSConv conv(charset);
            if (conv.IsOk()) {
                const wxString text(bytes.data(), conv, bytes.size());
                if (!text.empty() || bytes.empty())
                    return text;
            }
        }
        const wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
        if (!utf8.empty() || bytes.empty())
            return utf8;
        return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    }
};

}  // namespace

bool IsHtmlPage(const wxString& mimeType, const wxString& location)
{
    const wxString type = mimeType.Lower().BeforeFirst(';').Trim().Trim(false);
    if (type == "text/html" || type == "application/xhtml+xml")
        return true;
    // A page inside an archive reads as "archive.zip#zip:page.htm"; the page
    // name is what follows the last "#...:" part, and it may carry an anchor.
    wxString name = location.AfterLast(':');
    name = name.BeforeFirst('#').BeforeFirst('?');
    const wxString ext = wxFileName(name).GetExt().Lower();
    return ext == "htm" || ext == "html";
}

void RenderHelpPagesAsHtml()
{
    static bool installed = false;
    if (installed)
        return;
    // The window owns and deletes its filters at exit.
    wxHtmlWindow::AddFilter(new HelpPageFilter);
    installed = true;
}
