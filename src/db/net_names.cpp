/*
 * Finds Oracle's network configuration files through the environment, turns their bytes into text
 * and back, and scans tnsnames text character by character. ReadNetFile collects a file's bytes
 * and passes them to DecodeNetFileBytes, whose choice of encoding EncodeNetFileText mirrors when
 * saving. ParseTnsAliases and ParseTnsTokens both drive an EntryReader, so they agree on where an
 * entry begins and ends. Its state carries over from line to line, which lets one entry span
 * several lines.
 */
#include "db/net_names.h"

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <cstring>

#include "core/encoding_detector.h"

namespace {

// An empty folder would become "/", the root, so NetFilePath rules out empty values before it
// calls this.
wxString WithSlash(const wxString& folder)
{
    return folder.EndsWith(wxS("/")) ? folder : folder + wxS("/");
}

// The entry syntax both readers share: the pending name outside an entry,
// the depth of parentheses inside one.
struct EntryReader {
    wxString pending;
    bool inEntry = false;
    int depth = 0;
    bool stop = false;  // a ")" went below depth 0: no further line is read

    // A character outside an entry; true when it was the "=" that starts
    // one, with the entry's name in `name`.
    bool Outside(wxUniChar c, wxString& name)
    {
        if (c != '=') {
            pending += c;
            return false;
        }
        name = pending;
        name.Trim(true).Trim(false);
        pending.clear();
        inEntry = true;
        depth = 0;
        return true;
    }

    // A parenthesis inside an entry; true when it closed the entry.
    bool Parenthesis(wxUniChar c)
    {
        // For "(A=(B=1))" the depth runs 1, 2, 1, 0, and the last parenthesis closes the entry.
        depth += c == '(' ? 1 : -1;
        if (depth == 0) {
            inEntry = false;
            return true;
        }
        if (depth < 0)
            stop = true;
        return false;
    }
};

// Splits at line feeds only; a final line without one counts too.
wxArrayString LinesAtLineFeeds(const wxString& text)
{
    // Empty lines are kept as tokens, so an index into the result is the true line number that
    // ParseTnsTokens records.
    return wxStringTokenize(text, wxS("\n"), wxTOKEN_RET_EMPTY_ALL);
}

}  // namespace

wxString NetFilePath(const wxString& fileName)
{
    wxString value;
    // A variable that is set but empty counts as unset, and the search moves on to the next one.
    if (wxGetEnv(wxS("TNS_ADMIN"), &value) && !value.empty())
        return WithSlash(value) + fileName;
    if (wxGetEnv(wxS("ORACLE_HOME"), &value) && !value.empty())
        return WithSlash(value) + wxS("network/admin/") + fileName;
    return wxString();
}

wxString DecodeNetFileBytes(const std::string& bytes)
{
    const std::string head = bytes.substr(0, 4);
    // The length stops at the first zero byte: a file starting FF FE 41 00 gives the detector
    // three bytes, not four.
    const size_t headLength = std::strlen(head.c_str());
    const DetectedEncoding encoding = EncodingDetector::GetEncoding(
        reinterpret_cast<const unsigned char*>(head.data()), headLength);
    if (encoding == ENCODING_NONE)
        return wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    if (encoding == ENCODING_UTF8) {
        // The mark is skipped here so that it does not become the first character of the text.
        const size_t mark = EncodingDetector::MarkLength(ENCODING_UTF8);
        return wxString::FromUTF8(bytes.data() + mark, bytes.size() - mark);
    }
    wxConvAuto automatic;
    return wxString(bytes.data(), automatic, bytes.size());
}

std::string EncodeNetFileText(const wxString& text)
{
    bool latin1 = true;
    // One character above 0xFF decides for the whole text: with only "é" (E9) it is saved a byte
    // per character, with a "€" (U+20AC) anywhere it all becomes UTF-8.
    for (wxUniChar c : text)
        if (c.GetValue() > 0xFF) {
            latin1 = false;
            break;
        }
    if (latin1) {
        std::string bytes;
        bytes.reserve(text.length());
        for (wxUniChar c : text)
            bytes += static_cast<char>(c.GetValue());
        return bytes;
    }
    // The mark is needed for reading back: without it the decoder takes the bytes as ISO-8859-1
    // and splits multi-byte characters.
    return std::string("\xEF\xBB\xBF") + text.utf8_string();
}

bool ReadNetFile(const wxString& path, wxString& text)
{
    text.clear();
    if (path.empty())
        return false;
    wxFFile file;
    {
        // Silences the toolkit's own message for a file that does not open; the scope ends before
        // reading, so read errors are still logged.
        wxLogNull quiet;
        if (!file.Open(path, "rb"))
            return false;
    }
    std::string bytes;
    char buffer[8192];
    size_t n;
    while ((n = file.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    // Read returns 0 both at the end and on failure, so only this test tells a whole file from a
    // cut one.
    if (file.Error())
        return false;
    text = DecodeNetFileBytes(bytes);
    return true;
}

wxArrayString ParseTnsAliases(const wxString& text)
{
    wxArrayString names;
    wxString normal(text);
    // The pairs go first; replacing single carriage returns first would turn each pair into two
    // line ends.
    normal.Replace(wxS("\r\n"), wxS("\n"));
    normal.Replace(wxS("\r"), wxS("\n"));
    EntryReader r;
    for (const wxString& line : LinesAtLineFeeds(normal)) {
        for (wxUniChar c : line) {
            if (c == '#')
                break;
            wxString name;
            if (!r.inEntry) {
                if (r.Outside(c, name))
                    names.Add(name);
            } else if (c == '(' || c == ')') {
                r.Parenthesis(c);
            }
        }
        // Tested after the line, so the rest of the line with the stray parenthesis is still
        // scanned.
        if (r.stop)
            break;
    }
    return names;
}

void ParseTnsTokens(const wxString& text, Additions::TnsTokensArray& tokens)
{
    using Additions::TnsToken;
    EntryReader r;
    wxString word;
    wxString description;
    TnsToken* entry = nullptr;
    // Words carry 0 as their line; only the service name tokens get a real line index.
    auto endWord = [&] {
        if (!word.empty())
            tokens.Add(new TnsToken(word, Additions::tnsWord, 0));
        word.clear();
    };
    const wxArrayString lines = LinesAtLineFeeds(text);
    for (size_t index = 0; index < lines.size(); ++index) {
        const wxString& line = lines[index];
        for (wxUniChar c : line) {
            if (c == '#')
                break;
            wxString name;
            if (!r.inEntry) {
                if (r.Outside(c, name)) {
                    entry = new TnsToken(name, Additions::tnsServiceName, static_cast<int>(index));
                    tokens.Add(entry);
                }
                continue;
            }
            if (c == '(') {
                r.Parenthesis(c);
            } else if (c == ')') {
                const bool closed = r.Parenthesis(c);
                // "(PORT=1521)" gives the words PORT, ended by "=", and 1521, ended here.
                endWord();
                if (closed) {
                    // The closing line is added here because the entry is no longer open when the
                    // line ends, and the step after the loop skips it.
                    description << line << wxS("\n");
                    if (entry)
                        entry->description = description;
                    description.clear();
                }
            } else if (c == ' ' || c == '=') {
                endWord();
            } else {
                word += c;
            }
        }
        if (r.inEntry)
            description << line << wxS("\n");
        if (r.stop)
            break;
    }
}

void ClearTnsTokens(Additions::TnsTokensArray& tokens)
{
    for (Additions::TnsToken* token : tokens)
        delete token;
    tokens.Clear();
}
