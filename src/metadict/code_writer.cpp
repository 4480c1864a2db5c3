#include <cctype>
#include <exception>
#include <string>

#include "metadict/objects.h"
#include "metadict/sql_scan.h"
#include "metadict/statement_text.h"

namespace OraMetaDict {

namespace {

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Offset just past the kind words ("PACKAGE BODY") at the start of the
// source, or npos when the source does not start with them.
size_t SkipKind(const std::string& source, const wxString& kind)
{
    const wxArrayString words = wxSplit(kind, ' ');
    if (kind.empty() || words.empty())
        return std::string::npos;
    size_t at = skip_space_and_comments(source.c_str());
    for (const wxString& word : words) {
        at += skip_space_and_comments(source.c_str() + at);
        const std::string w = word.utf8_string();
        if (source.size() - at < w.size())
            return std::string::npos;
        for (size_t i = 0; i < w.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(source[at + i])) != w[i])
                return std::string::npos;
        at += w.size();
        if (at < source.size() && !IsSpace(source[at]) && source[at] != '"' &&
            source[at] != '-' && source[at] != '/')
            return std::string::npos;
    }
    return at;
}

}  // namespace

// The catalog keeps the source from its kind keyword on. The kind and name
// are written again from the description, so the owner prefix applies; the
// rest of the source follows unchanged.
int PlsCode::Write(TextOutput& out, const WriteSettings& s) const
{
    WriteCreateHead(out, s, "CREATE OR REPLACE");
    const std::string source = m_strText.utf8_string();
    const int length = skip_back_space(source.c_str(), static_cast<int>(source.size()));

    // The loader records the catalog's kind text; the class knows it too.
    const wxString kind = m_strType.empty() ? wxString(GetTypeStr()) : m_strType;
    if (kind == wxS("JAVA SOURCE") || kind == wxS("JAVASOURCE")) {
        out.Put("AND COMPILE JAVA SOURCE NAMED ");
        out.PutOwnerAndName(m_strOwner, m_strName, s.m_bOwnerPrefix);
        out.Put(" AS");
        out.NewLine();
        out.Put(wxString::FromUTF8(source.c_str(), length));
        out.NewLine();
    } else {
        size_t rest = SkipKind(source, kind);
        if (rest != std::string::npos) {
            const int name = skip_db_name(source.c_str() + rest);
            rest = name > 0 ? rest + name : std::string::npos;
        }
        if (rest != std::string::npos && static_cast<int>(rest) <= length) {
            out.Put(kind);
            out.Put(" ");
            out.PutOwnerAndName(m_strOwner, m_strName, s.m_bOwnerPrefix);
            out.Put(wxString::FromUTF8(source.c_str() + rest, length - rest));
        } else {
            out.Put(wxString::FromUTF8(source.c_str(), length));
        }
        out.NewLine();
    }
    WriteStatementEnd(out);
    return 0;
}

int Type::WriteAsIncopmlete(TextOutput&, const WriteSettings&) const
{
    const std::string source = m_strText.utf8_string();
    const char* p = source.c_str();
    p += skip_space_and_comments(p);
    auto word = [&p](size_t length) {
        for (size_t i = 0; i < length; ++i)
            if (!*p++)
                throw std::exception();
    };
    auto space = [&p]() {
        if (!IsSpace(*p))
            throw std::exception();
        while (IsSpace(*p))
            ++p;
    };
    word(4);
    space();
    p += skip_db_name(p);
    space();
    word(2);
    space();
    return 0;
}

}  // namespace OraMetaDict
