/*
 * Formats DDL text and delivers it to a memory buffer or a C stream. The base class builds lines,
 * names, literals and lists from the virtual PutIndent, Put and NewLine; the two sinks turn wide
 * text into bytes and store them. Indent, name case and line count live in the base, and the sinks
 * report what they wrote through Counted and CountedNewLine.
 */
#include "metadict/text_output.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <type_traits>

namespace OraMetaDict {

void CHECK_WRITE_ERROR(bool ok)
{
    if (!ok)
        throw std::exception();
}

namespace {

// The locale's encoding; text it cannot represent goes out as UTF-8 rather
// than being dropped.
wxScopedCharBuffer Narrow(const wxString& text)
{
    // Handled first, because below a result of zero bytes is taken as a failed conversion. The
    // literal is static, so the buffer need not own it.
    if (text.empty())
        return wxScopedCharBuffer::CreateNonOwned("", 0);
    wxScopedCharBuffer bytes = text.mb_str(wxConvLibc);
    if (bytes.length() == 0)
        return text.utf8_str();
    return bytes;
}

// True for an upper-case letter followed by upper-case letters, digits, _, $ or #. EMP_1 passes;
// Emp, 1EMP, an empty name and null do not.
bool IsPlainName(const char* name)
{
    if (!name || !(name[0] >= 'A' && name[0] <= 'Z'))
        return false;
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
              c == '#'))
            return false;
    }
    return true;
}

// Stops at the length or at a NUL byte, whichever comes first. For "a\n\rb\n" the first LF takes
// the CR with it and the last LF adds one, which gives 2.
int CountBreaks(const char* text, int length)
{
    int lines = 0;
    for (int i = 0; i < length && text[i]; ++i) {
        if (text[i] == '\n') {
            ++lines;
            if (i + 1 < length && text[i + 1] == '\r')
                ++i;
        } else if (text[i] == '\r') {
            ++lines;
        }
    }
    return lines;
}

}  // namespace

TextOutput::TextOutput(bool lowerNames) : m_bLowerNames(lowerNames) {}

void TextOutput::SetLike(const TextOutput& other)
{
    // Only the look is taken over; the line counter and its switch stay as they are.
    m_bLowerNames = other.m_bLowerNames;
    m_strIndent = other.m_strIndent;
}

int TextOutput::SetIndent(int width)
{
    const int previous = GetIndent();
    // A negative width becomes 0. The returned old width lets a caller restore the indent later.
    m_strIndent = wxString(' ', width > 0 ? width : 0);
    return previous;
}

int TextOutput::MoveIndent(int delta)
{
    const int previous = GetIndent();
    // Because of the limit at 0, a move and its reverse cancel out only if the indent stays
    // non-negative: from 2, moving by -4 gives 0, and moving by 4 then gives 4, not 2.
    SetIndent(previous + delta);
    return previous;
}

void TextOutput::PutLine(const wxString& text)
{
    PutIndent();
    Put(text);
    NewLine();
}

void TextOutput::PutLine(const char* text)
{
    PutIndent();
    Put(text);
    NewLine();
}

void TextOutput::PutLine(const char* text, int length)
{
    PutIndent();
    Put(text, length);
    NewLine();
}

// Zero and negative counts write nothing; callers that pad up to a column depend on this when the
// text is already wider.
void TextOutput::Fill(char ch, int count)
{
    const char text[2] = {ch, '\0'};
    for (int i = 0; i < count; ++i)
        Put(text);
}

int TextOutput::countLines(const char* text, int length)
{
    // Adds to the total whether or not counting is switched on; the switch is tested in Counted,
    // which the sinks call.
    m_nLines += CountBreaks(text, length);
    return m_nLines;
}

void TextOutput::Counted(const char* text, int length)
{
    if (m_bCountLines)
        countLines(text, length);
}

void TextOutput::CountedNewLine()
{
    if (m_bCountLines)
        ++m_nLines;
}

// An unquoted name is case-insensitive in Oracle, so EMP may go out as emp. A quoted name is not,
// so Emp keeps its case as "Emp". A null name gives an empty pair of quotes.
void TextOutput::SafeWriteDBName(const char* name)
{
    if (!IsPlainName(name)) {
        Put("\"");
        Put(name ? name : "");
        Put("\"");
    } else if (m_bLowerNames) {
        std::string lower(name);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Put(lower.c_str());
    } else {
        Put(name);
    }
}

void TextOutput::SafeWriteDBName(const wxString& name)
{
    // The converted bytes live until the end of this statement, which is long enough for the call.
    SafeWriteDBName(Narrow(name).data());
}

void TextOutput::WriteSQLString(const wxString& text)
{
    // Works on a copy, as Replace edits in place. The text it's becomes 'it''s'.
    wxString literal = text;
    literal.Replace(wxS("'"), wxS("''"));
    Put(wxS("'") + literal + wxS("'"));
}

// Owner and name are quoted separately with the dot outside the quotes, as in HR."Emp".
void TextOutput::PutOwnerAndName(const char* owner, const char* name, bool withOwner)
{
    if (withOwner) {
        SafeWriteDBName(owner);
        Put(".");
    }
    SafeWriteDBName(name);
}

void TextOutput::PutOwnerAndName(const wxString& owner, const wxString& name, bool withOwner)
{
    if (withOwner) {
        SafeWriteDBName(owner);
        Put(".");
    }
    SafeWriteDBName(name);
}

// The common body of the three WriteColumns overloads below, which are what instantiates it. An
// empty list returns before the indent moves; otherwise the last name gets no comma.
template <class Container>
void TextOutput::WriteColumnList(const Container& columns, int indent, bool safeNames)
{
    if (columns.empty())
        return;
    MoveIndent(indent);
    size_t left = columns.size();
    for (const auto& item : columns) {
        const wxString* name;
        // Resolved at compile time, since list and vector elements have no second member. A map is
        // written in the order of its keys.
        if constexpr (std::is_same_v<Container, std::map<int, wxString>>)
            name = &item.second;
        else
            name = &item;
        PutIndent();
        if (safeNames)
            SafeWriteDBName(*name);
        else
            Put(*name);
        if (--left)
            Put(",");
        NewLine();
    }
    MoveIndent(-indent);
}

void TextOutput::WriteColumns(const std::map<int, wxString>& columns, int indent, bool safeNames)
{
    WriteColumnList(columns, indent, safeNames);
}

void TextOutput::WriteColumns(const std::list<wxString>& columns, int indent, bool safeNames)
{
    WriteColumnList(columns, indent, safeNames);
}

void TextOutput::WriteColumns(const std::vector<wxString>& columns, int indent, bool safeNames)
{
    WriteColumnList(columns, indent, safeNames);
}

// ---------------------------------------------------------------------------

TextOutputInMEM::TextOutputInMEM() : TextOutput(true) {}

TextOutputInMEM::TextOutputInMEM(bool lowerNames, int size) : TextOutput(lowerNames)
{
    if (size > 0) {
        // Allocated with malloc because Realloc and the destructor hand the block to realloc and
        // free.
        m_pBuffer = static_cast<char*>(std::malloc(size));
        if (!m_pBuffer)
            throw std::bad_alloc();
        m_nSize = size;
    }
}

TextOutputInMEM::~TextOutputInMEM()
{
    std::free(m_pBuffer);
}

TextOutputInMEM& TextOutputInMEM::operator+=(TextOutputInMEM& other)
{
    // Copies the raw bytes past the line counter of this sink. An other sink that was never
    // written has length 0, and nothing is copied.
    write(other.m_pBuffer, other.GetPosition());
    return *this;
}

int TextOutputInMEM::CountLines() const
{
    // Counts in the stored bytes, so the result does not depend on the counting switch.
    return m_pBuffer ? CountBreaks(m_pBuffer, m_nPosition) : 0;
}

void TextOutputInMEM::Realloc(int needed)
{
    if (m_nSize >= needed)
        return;
    // Adds half the old size to what is needed, so many small writes cause few reallocations: with
    // 100 bytes held and 101 needed, it grows to 151.
    const int size = needed + m_nSize / 2;
    char* buffer = static_cast<char*>(std::realloc(m_pBuffer, size));
    if (!buffer)
        throw std::bad_alloc();
    // Assigned after the null check, so on failure the old block is still owned and freed by the
    // destructor.
    m_pBuffer = buffer;
    m_nSize = size;
}

void TextOutputInMEM::write(const char* bytes, int length)
{
    // The extra byte holds the closing NUL. It is not part of the position, so the next write
    // overwrites it.
    Realloc(m_nPosition + length + 1);
    if (length > 0)
        std::memcpy(m_pBuffer + m_nPosition, bytes, length);
    m_nPosition += length;
    m_pBuffer[m_nPosition] = '\0';
}

void TextOutputInMEM::PutIndent()
{
    const wxScopedCharBuffer bytes = Narrow(m_strIndent);
    write(bytes.data(), static_cast<int>(bytes.length()));
}

void TextOutputInMEM::NewLine()
{
    write("\n", 1);
    CountedNewLine();
}

void TextOutputInMEM::Put(const wxString& text)
{
    const wxScopedCharBuffer bytes = Narrow(text);
    Put(bytes.data(), static_cast<int>(bytes.length()));
}

void TextOutputInMEM::Put(const char* text)
{
    Put(text, static_cast<int>(std::strlen(text)));
}

// The other two Put overloads end here, so their text is stored and counted in one place.
void TextOutputInMEM::Put(const char* text, int length)
{
    write(text, length);
    Counted(text, length);
}

// ---------------------------------------------------------------------------

TextOutputInFILE::TextOutputInFILE(FILE* file, bool lowerNames)
    : TextOutput(lowerNames), m_pFile(file)
{
}

int TextOutputInFILE::GetPosition() const
{
    // Position in the stream, which includes what the file held before this sink; callers should
    // use differences between two positions.
    return static_cast<int>(std::ftell(m_pFile));
}

void TextOutputInFILE::Flushed(bool ok)
{
    // A buffered stream only learns of a refused write when it flushes; flush
    // now so the failure surfaces at the write that caused it.
    CHECK_WRITE_ERROR(ok && std::fflush(m_pFile) == 0);
}

void TextOutputInFILE::PutIndent()
{
    const wxScopedCharBuffer bytes = Narrow(m_strIndent);
    Flushed(std::fputs(bytes.data(), m_pFile) != EOF);
}

void TextOutputInFILE::NewLine()
{
    Flushed(std::fputc('\n', m_pFile) != EOF);
    CountedNewLine();
}

void TextOutputInFILE::Put(const wxString& text)
{
    const wxScopedCharBuffer bytes = Narrow(text);
    Put(bytes.data(), static_cast<int>(bytes.length()));
}

void TextOutputInFILE::Put(const char* text)
{
    Flushed(std::fputs(text, m_pFile) != EOF);
    // Reached only after the write and its flush succeeded, so refused text is not counted.
    Counted(text, static_cast<int>(std::strlen(text)));
}

void TextOutputInFILE::Put(const char* text, int length)
{
    const size_t written = length > 0 ? std::fwrite(text, 1, length, m_pFile) : 0;
    // A short count from fwrite means failure. A length of zero or less writes nothing and passes
    // as 0 >= 0.
    Flushed(written >= static_cast<size_t>(length > 0 ? length : 0));
    Counted(text, length);
}

}  // namespace OraMetaDict
