/*
 * Implements the editor's search, replace, comment, case, selection and word completion commands
 * on an abstract EditBuffer, so they need no window. StringBuffer keeps text, selection and a
 * count of undo steps in memory. The commands turn the caret or selection into positions, call the
 * buffer's Find and Replace, then set the selection again. Searches share a FindMemory, which
 * FindOccurence fills and FindAgain reads. Edits shift later positions, so the commands measure
 * inserted text with PositionLength and group related edits into one undo action.
 */
#include "editor/text_commands.h"

#include <algorithm>
#include <utility>

namespace editor {

// ---- StringBuffer ---------------------------------------------------------

wxString StringBuffer::Range(int from, int to) const
{
    // Both ends are clamped and a reversed range becomes empty: Range(5, 2) in a longer text gives
    // positions 5 to 5.
    from = std::max(0, std::min(from, Length()));
    to = std::max(from, std::min(to, Length()));
    return m_text.substr(from, to - from);
}

void StringBuffer::Select(int anchor, int caret)
{
    m_anchor = std::max(0, std::min(anchor, Length()));
    m_caret = std::max(0, std::min(caret, Length()));
}

// The position must lie inside the text. Line breaks are tested first, as they would otherwise
// count as spaces, and characters beyond ASCII count as word characters.
StringBuffer::CharClass StringBuffer::ClassAt(int pos) const
{
    wxUniChar c = m_text[pos];
    if (c == '\r' || c == '\n')
        return NEWLINE;
    if (c.GetValue() < 0x80) {
        int ch = static_cast<int>(c.GetValue());
        if (ch <= ' ' || ch == 0x7F)
            return SPACE;
        if (isalnum(ch) || ch == '_')
            return WORD;
        return PUNCTUATION;
    }
    return WORD;
}

// A run of punctuation counts as a word here: in "a+b" position 1 is a start because the class
// changes there.
bool StringBuffer::IsWordStartAt(int pos) const
{
    if (pos <= 0)
        return true;
    if (pos >= Length())
        return false;
    CharClass c = ClassAt(pos);
    return (c == WORD || c == PUNCTUATION) && c != ClassAt(pos - 1);
}

bool StringBuffer::IsWordEndAt(int pos) const
{
    if (pos >= Length())
        return true;
    if (pos <= 0)
        return false;
    CharClass prev = ClassAt(pos - 1);
    return (prev == WORD || prev == PUNCTUATION) && prev != ClassAt(pos);
}

bool StringBuffer::MatchesAt(int pos, const wxString& what, bool matchCase) const
{
    wxString here = m_text.substr(pos, what.length());
    return matchCase ? here == what : here.Lower() == what.Lower();
}

// Searches forward when `from` is not after `to`, otherwise backward from the position before
// `from`. Either way the match must end by the larger bound: searching "abcabc" for "abc" from 6
// to 0 rejects 5 and 4 as too long and returns 3. Returns -1 and leaves `matchEnd` alone when
// nothing matches.
int StringBuffer::Find(const wxString& what, int from, int to, int flags, int* matchEnd)
{
    const int len = static_cast<int>(what.length());
    const bool forward = from <= to;
    const int limit = std::min(std::max(from, to), Length());
    const bool matchCase = (flags & FIND_MATCH_CASE) != 0;
    auto ok = [&](int pos) {
        if (pos < 0 || pos + len > limit || !MatchesAt(pos, what, matchCase))
            return false;
        if ((flags & FIND_WHOLE_WORD) && !(IsWordStartAt(pos) && IsWordEndAt(pos + len)))
            return false;
        if ((flags & FIND_WORD_START) && !IsWordStartAt(pos))
            return false;
        return true;
    };
    if (forward) {
        for (int pos = std::max(0, from); pos + len <= limit; ++pos)
            if (ok(pos)) {
                if (matchEnd)
                    *matchEnd = pos + len;
                return pos;
            }
    } else {
        for (int pos = std::min(from, Length()) - 1; pos >= std::max(0, to); --pos)
            if (ok(pos)) {
                if (matchEnd)
                    *matchEnd = pos + len;
                return pos;
            }
    }
    return -1;
}

void StringBuffer::Replace(int from, int to, const wxString& text)
{
    from = std::max(0, std::min(from, Length()));
    to = std::max(from, std::min(to, Length()));
    m_text.replace(from, to - from, text);
    // Keeps the selection ends on their text. When 2 to 5 becomes one character, position 8 moves
    // to 6, position 3 inside the range moves to 3, the end of the new text, and position 2 stays.
    auto shift = [&](int pos) {
        if (pos <= from)
            return pos;
        if (pos >= to)
            return pos - (to - from) + static_cast<int>(text.length());
        return from + static_cast<int>(text.length());
    };
    m_anchor = shift(m_anchor);
    m_caret = shift(m_caret);
    // Inside an undo group a change only marks the group; the outermost EndUndoAction counts it as
    // one step.
    if (m_undoDepth > 0)
        m_groupChanged = true;
    else
        ++m_undoSteps;
}

void StringBuffer::EndUndoAction()
{
    // Nested groups count once, when the depth returns to 0, and a group without changes adds no
    // step.
    if (m_undoDepth > 0 && --m_undoDepth == 0 && m_groupChanged) {
        ++m_undoSteps;
        m_groupChanged = false;
    }
}

// Unlike IsWordStartAt, this and WordEnd stop at punctuation: from position 3 in "a.b_1" they give
// 2 and 5. Both return the clamped position itself when no word character adjoins it on their
// side.
int StringBuffer::WordStart(int pos) const
{
    pos = std::max(0, std::min(pos, Length()));
    while (pos > 0 && ClassAt(pos - 1) == WORD)
        --pos;
    return pos;
}

int StringBuffer::WordEnd(int pos) const
{
    pos = std::max(0, std::min(pos, Length()));
    while (pos < Length() && ClassAt(pos) == WORD)
        ++pos;
    return pos;
}

int StringBuffer::LineStart(int line) const
{
    int pos = 0;
    for (int l = 0; l < line; ++l) {
        while (pos < Length() && m_text[pos] != '\n' && m_text[pos] != '\r')
            ++pos;
        if (pos >= Length())
            return Length();
        if (m_text[pos] == '\r' && pos + 1 < Length() && m_text[pos + 1] == '\n')
            ++pos;
        ++pos;
    }
    return pos;
}

int StringBuffer::LineEnd(int line) const
{
    int pos = LineStart(line);
    while (pos < Length() && m_text[pos] != '\n' && m_text[pos] != '\r')
        ++pos;
    return pos;
}

// ---- commands -------------------------------------------------------------

bool TextEquals(const wxString& a, const wxString& b, int flags)
{
    // Only the case flag matters here; the word flags are ignored.
    if (flags & FIND_MATCH_CASE)
        return a == b;
    return a.Lower() == b.Lower();
}

bool FindOccurence(EditBuffer& buf, FindMemory& memory, const wxString& text, int direction,
                   int flags)
{
    // Stored before the empty check, so a search for empty text also clears what FindAgain would
    // repeat.
    memory.text = text;
    memory.flags = flags;
    if (text.empty())
        return false;
    int start = buf.Caret();
    // The search stops at the end or start of the text without wrapping round.
    int end = direction == FIND_FORWARD ? buf.Length() : 0;
    // A selection that already holds the text is stepped over, so repeating
    // the search moves on.
    if (buf.HasSelection() && TextEquals(buf.SelectedText(), text, flags)) {
        if (direction == FIND_FORWARD)
            start = buf.SelectionEnd();
        else
            start = std::max(0, buf.SelectionStart() - 1);
    }
    int matchEnd = 0;
    int found = buf.Find(text, start, end, flags, &matchEnd);
    if (found < 0)
        return false;
    buf.Select(found, matchEnd);
    buf.ShowCaret();
    return true;
}

bool FindAgain(EditBuffer& buf, FindMemory& memory, int direction)
{
    if (memory.text.empty())
        return false;
    // FindOccurence takes the text by reference and writes to `memory`, so it is given a copy's
    // text.
    FindMemory copy = memory;
    return FindOccurence(buf, memory, copy.text, direction, copy.flags);
}

// Replaces only a selection that equals `find`, then selects the next match. The result is true
// once the replacement is made, even if no further match exists.
bool ReplaceSelection(EditBuffer& buf, FindMemory& memory, const wxString& find,
                      const wxString& replacement, int flags)
{
    if (find.empty() || !buf.HasSelection() || !TextEquals(buf.SelectedText(), find, flags)) {
        buf.Bell();
        return false;
    }
    int start = buf.SelectionStart();
    buf.Replace(start, buf.SelectionEnd(), replacement);
    // The caret goes behind the new text so that the next search cannot match inside it.
    int after = start + buf.PositionLength(replacement);
    buf.Select(after, after);
    FindOccurence(buf, memory, find, FIND_FORWARD, flags);
    return true;
}

int ReplaceAll(EditBuffer& buf, const wxString& find, const wxString& replacement, int flags)
{
    if (find.empty())
        return 0;
    // Text before this point is left alone: with no selection and the caret at 5, the search
    // starts at 4.
    int pos = buf.HasSelection() ? buf.SelectionStart() : std::max(0, buf.Caret() - 1);
    const int replacementLength = buf.PositionLength(replacement);
    int count = 0;
    buf.BeginUndoAction();
    for (;;) {
        int matchEnd = 0;
        int found = buf.Find(find, pos, buf.Length(), flags, &matchEnd);
        if (found < 0)
            break;
        buf.Replace(found, matchEnd, replacement);
        ++count;
        // Going on behind the replacement lets "a" become "aa" without the new text being matched
        // again.
        pos = found + replacementLength;
        if (matchEnd == found && replacementLength == 0)
            ++pos;  // an empty match must not hold the loop in place
        // A start beyond the end would make Find search backward.
        if (pos > buf.Length())
            break;
    }
    buf.EndUndoAction();
    return count;
}

void StreamComment(EditBuffer& buf, const wxString& opening, const wxString& closing)
{
    const bool selected = buf.HasSelection();
    const int start = buf.SelectionStart();
    const int end = buf.SelectionEnd();
    const int openLen = buf.PositionLength(opening);
    const int closeLen = buf.PositionLength(closing);
    buf.BeginUndoAction();
    buf.Replace(start, start, opening);
    buf.Replace(end + openLen, end + openLen, closing);
    buf.EndUndoAction();
    if (selected)
        buf.Select(start, end + openLen + closeLen);
    else
        buf.Select(start + openLen, start + openLen);
}

void StreamUncomment(EditBuffer& buf, const wxString& opening, const wxString& closing)
{
    if (!buf.HasSelection())
        return;
    const int openLen = buf.PositionLength(opening);
    const int closeLen = buf.PositionLength(closing);
    const int start = buf.SelectionStart();
    const int end = buf.SelectionEnd();
    if (end - start < openLen + closeLen)
        return;
    if (buf.Range(start, start + openLen) != opening || buf.Range(end - closeLen, end) != closing)
        return;
    buf.BeginUndoAction();
    buf.Replace(start, start + openLen, wxString());
    // Removing the opening moved the end: a selection from 4 to 13 now ends at 11, the closing is
    // cut from 9 to 11, and 4 to 9 stays selected.
    const int newEnd = end - openLen;
    buf.Replace(newEnd - closeLen, newEnd, wxString());
    buf.EndUndoAction();
    buf.Select(start, newEnd - closeLen);
}

void ChangeSelectionCase(EditBuffer& buf, int mode)
{
    if (!buf.HasSelection())
        return;
    const int start = buf.SelectionStart();
    wxString text = buf.SelectedText();
    // Mode 0 gives upper case, any other value lower case.
    text = mode == 0 ? text.Upper() : text.Lower();
    buf.BeginUndoAction();
    buf.Replace(start, buf.SelectionEnd(), text);
    buf.EndUndoAction();
    buf.Select(start, start + buf.PositionLength(text));
}

// Mode 1 selects the line without its break. Modes 2 to 5 start from the column and return false
// at column 0; any other mode returns true and leaves the selection alone.
bool SelectText(EditBuffer& buf, int line, int column, int mode)
{
    const int lineStart = buf.LineStart(line);
    const int lineEnd = buf.LineEnd(line);
    const int pos = lineStart + column;
    if (mode == 1) {
        buf.Select(lineStart, lineEnd);
        return true;
    }
    if (mode < 2 || mode > 5)
        return true;
    if (column == 0)
        return false;
    switch (mode) {
    case 2: buf.Select(pos, pos + 1); break;
    case 3: buf.Select(pos, lineEnd); break;
    case 4: buf.Select(lineStart, pos); break;
    case 5: buf.Select(buf.WordStart(pos), buf.WordEnd(pos)); break;
    }
    return true;
}

wxString WordAt(const EditBuffer& buf, int pos)
{
    return buf.Range(buf.WordStart(pos), buf.WordEnd(pos));
}

// When no word touches `pos`, the range is empty and the text is simply inserted there.
void ReplaceWordAt(EditBuffer& buf, int pos, const wxString& text)
{
    const int start = buf.WordStart(pos);
    const int end = buf.WordEnd(pos);
    buf.BeginUndoAction();
    buf.Replace(start, end, text);
    buf.EndUndoAction();
    const int after = start + buf.PositionLength(text);
    buf.Select(after, after);
}

bool FindCurrentWord(EditBuffer& buf, FindMemory& memory, int direction)
{
    // A selection is searched for as plain text, the word at the caret as a whole word; both
    // ignore case. With neither, the empty text makes FindOccurence return false.
    if (buf.HasSelection())
        return FindOccurence(buf, memory, buf.SelectedText(), direction, 0);
    return FindOccurence(buf, memory, WordAt(buf, buf.Caret()), direction, FIND_WHOLE_WORD);
}

// Collects the words that begin with the whole word around the caret, sorted and without
// duplicates: "sel" in a text with "select", "selected" and "select" gives "select" and
// "selected".
std::vector<wxString> CompletionWords(EditBuffer& buf, bool caseSensitive)
{
    std::vector<wxString> words;
    const wxString word = WordAt(buf, buf.Caret());
    if (word.empty())
        return words;
    const int flags = FIND_WORD_START | (caseSensitive ? FIND_MATCH_CASE : 0);
    int pos = 0;
    for (;;) {
        int matchEnd = 0;
        int found = buf.Find(word, pos, buf.Length(), flags, &matchEnd);
        if (found < 0)
            break;
        int wordEnd = std::max(buf.WordEnd(found), matchEnd);
        wxString hit = buf.Range(found, wordEnd);
        // The comparison is exact, so without case sensitivity "SEL" is still offered for "sel".
        if (hit != word)
            words.push_back(std::move(hit));
        // Moves on by at least one position, so the loop ends.
        pos = std::max(wordEnd, found + 1);
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

}  // namespace editor
