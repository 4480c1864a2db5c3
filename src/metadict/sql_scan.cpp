/*
 * Measures pieces of SQL text without copying: the scanners return byte counts or a start pointer
 * into the caller's buffer, which must therefore outlive the result. Comment skipping feeds the
 * identifier scan, which in turn feeds the scan of owner-qualified names. Nothing is kept between
 * calls.
 */
#include "metadict/sql_scan.h"

#include <cctype>

#include "metadict/text_output.h"

namespace OraMetaDict {

namespace {

bool IsSpace(char c)
{
    // The cast matters: bytes from 0x80 up may be negative as char, which isspace does not accept.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsPunct(char c)
{
    return std::ispunct(static_cast<unsigned char>(c)) != 0;
}

// Bytes of multibyte characters count as letters, so national names scan whole.
bool IsNameByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || c == '#' || u >= 0x80;
}

}  // namespace

int count_lines(const char* text, int n)
{
    int lines = 0;
    for (int i = 0; text && i < n && text[i]; ++i)
        if (text[i] == '\n')
            ++lines;
    return lines;
}

int skip_space(const char* text)
{
    int i = 0;
    while (text && text[i] && IsSpace(text[i]))
        ++i;
    return i;
}

int skip_back_space(const char* text, int n)
{
    while (n > 0 && IsSpace(text[n - 1]))
        --n;
    return n;
}

void write_text_block(TextOutput& out, const char* text, int n, bool skip, bool)
{
    if (!skip)
        out.PutLine(text, skip_back_space(text, n));
}

void get_word_SP(const char* text, const char*& start, int& length)
{
    start = nullptr;
    length = 0;
    if (!text)
        return;
    const char* p = text;
    // Underscore is punctuation here, so "MY_TAB" yields only MY; text without a word leaves start
    // at its NUL with length 0.
    while (*p && (IsSpace(*p) || IsPunct(*p)))
        ++p;
    start = p;
    while (p[length] && !IsSpace(p[length]) && !IsPunct(p[length]))
        ++length;
}

int skip_space_and_comments(const char* text)
{
    if (!text)
        return 0;
    int i = 0;
    for (;;) {
        if (IsSpace(text[i])) {
            ++i;
        } else if (text[i] == '-' && text[i + 1] == '-') {
            i += 2;
            while (text[i] && text[i] != '\n')
                ++i;
            if (text[i] == '\n')
                ++i;
        } else if (text[i] == '/' && text[i + 1] == '*') {
            i += 2;
            while (text[i] && !(text[i] == '*' && text[i + 1] == '/'))
                ++i;
            // An unclosed comment stops at the NUL, and adding 2 there would run past the text.
            if (text[i])
                i += 2;
        } else {
            return i;
        }
    }
}

void get_word_ID(const char* text, const char*& start, int& length)
{
    start = text;
    length = 0;
    if (!text)
        return;
    start = text + skip_space_and_comments(text);
    if (*start == '"') {
        length = 1;
        while (start[length] && start[length] != '"')
            ++length;
        if (start[length] == '"')
            ++length;
    } else {
        while (start[length] && IsNameByte(start[length]))
            ++length;
    }
}

int skip_db_name(const char* text)
{
    if (!text)
        return 0;
    const char* start;
    int length;
    get_word_ID(text, start, length);
    const char* end = start + length;
    if (length == 0)
        return static_cast<int>(end - text);
    const char* dot = end + skip_space_and_comments(end);
    // The end moves past the dot only when a name follows it: "SCOTT . EMP X" gives 11, while "EMP
    // X" gives 3.
    if (*dot == '.') {
        get_word_ID(dot + 1, start, length);
        if (length > 0)
            end = start + length;
    }
    return static_cast<int>(end - text);
}

}  // namespace OraMetaDict
