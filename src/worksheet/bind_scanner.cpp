/*
 * Walks a statement once, character by character, with a small state machine that collects the
 * names after colons. Quotes and comments have states of their own, so colons inside them are
 * passed over. A name may be followed by a type and a direction in angle brackets, and the
 * direction decides whether the name is kept.
 */
#include "worksheet/bind_scanner.h"

#include <algorithm>
#include <cwctype>

#include "db/sql_parse.h"

namespace {

enum class State { Normal, Quoted, LineComment, BlockComment, Name, Type, Direction };

bool IsNameChar(wxUniChar c)
{
    const wxUniChar::value_type v = c.GetValue();
    return v == '_' || std::iswalnum(static_cast<wint_t>(v));
}

}  // namespace

std::vector<wxString> ScanBindNames(const wxString& text)
{
    std::vector<wxString> names;
    // Other statements, such as PL/SQL blocks, return before the scan and so cannot throw.
    const SQLType type = kxSqlParse::GetStatementType(text);
    if (type != sqlSelect && type != sqlInsert && type != sqlUpdate && type != sqlDelete)
        return names;

    const std::wstring chars = text.ToStdWstring();
    const size_t n = chars.size();
    // Reading past the end gives a newline, so looking ahead needs no bounds check.
    auto at = [&](size_t i) -> wchar_t { return i < n ? chars[i] : L'\n'; };

    State state = State::Normal;
    wchar_t quote = 0;
    std::wstring name;
    std::wstring direction;

    auto record = [&] {
        // Without a direction the name counts as an input. The comparison is exact and in lower
        // case: in and inout are kept, and out is dropped.
        if (direction.empty() || direction == L"in" || direction == L"inout") {
            const wxString upper = wxString(name).Upper();
            if (std::find(names.begin(), names.end(), upper) == names.end())
                names.push_back(upper);
        }
        name.clear();
    };

    // Runs one step past the text, so that the newline from at() ends a name standing at the very
    // end, as in "where id = :id".
    for (size_t i = 0; i <= n; ++i) {
        const wchar_t c = at(i);
        const wchar_t next = at(i + 1);
        const wchar_t prev = i == 0 ? L'\n' : chars[i - 1];
        switch (state) {
        case State::Normal:
            if (c == '-' && next == '-')
                state = State::LineComment;
            else if (c == '/' && next == '*') {
                state = State::BlockComment;
                ++i;  // the "*" must not also close the comment
            } else if (c == '\'' || c == '"') {
                state = State::Quoted;
                quote = c;
            } else if (c == ':') {
                // Looking both ways skips both colons of "::", the first through next and the
                // second through prev.
                if (next == ':' || prev == ':' || next == '=')
                    break;
                name.clear();
                direction.clear();
                state = State::Name;
            }
            break;
        case State::Quoted:
            if (c == quote)
                state = State::Normal;
            break;
        case State::LineComment:
            if (c == '\n')
                state = State::Normal;
            break;
        case State::BlockComment:
            if (c == '*' && next == '/')
                state = State::Normal;
            break;
        case State::Name:
            if (IsNameChar(c)) {
                name.push_back(c);
                break;
            }
            if (name.empty())
                throw BindNameError();
            if (c == '<') {
                // In ":id<int,in>" the name is id, int is skipped, and "in" is gathered as the
                // direction until the closing bracket records the name.
                state = State::Type;
            } else {
                record();
                state = State::Normal;
            }
            break;
        case State::Type:
            if (c == ',')
                state = State::Direction;
            else if (c == '>') {
                record();
                state = State::Normal;
            }
            break;
        case State::Direction:
            if (c == '>') {
                record();
                state = State::Normal;
            } else {
                direction.push_back(c);
            }
            break;
        }
    }
    return names;
}
