#pragma once
// The editor's text commands written against a small buffer interface, so the
// same rules run on the styled control and on a plain string (which is how
// they are tested without a display).
#include <wx/string.h>

#include <vector>

namespace editor {

// Search flags, the values of the styled control's target search.
enum SearchFlags {
    FIND_WHOLE_WORD = 2,
    FIND_MATCH_CASE = 4,
    FIND_WORD_START = 0x100000,
};

enum SearchDirection { FIND_FORWARD = 0, FIND_BACKWARD = 1 };

// What the commands need of a document with a selection. Positions are the
// buffer's own units (bytes of UTF-8 in the styled control, characters in a
// string buffer); commands never assume one unit per character.
class EditBuffer {
public:
    virtual ~EditBuffer() = default;

    virtual int Length() const = 0;
    virtual wxString Range(int from, int to) const = 0;
    // Length of `text` in this buffer's position units.
    virtual int PositionLength(const wxString& text) const = 0;

    virtual int Anchor() const = 0;
    virtual int Caret() const = 0;
    // Selects from `anchor` to `caret`; the caret ends at `caret`.
    virtual void Select(int anchor, int caret) = 0;

    // Searches [from, to) for `what`; from > to searches backward. Returns
    // the match start and sets `matchEnd`, or -1.
    virtual int Find(const wxString& what, int from, int to, int flags, int* matchEnd) = 0;
    virtual void Replace(int from, int to, const wxString& text) = 0;

    virtual int WordStart(int pos) const = 0;
    virtual int WordEnd(int pos) const = 0;
    virtual int LineStart(int line) const = 0;
    virtual int LineEnd(int line) const = 0;  // before the line break

    virtual void BeginUndoAction() {}
    virtual void EndUndoAction() {}
    virtual void Bell() {}
    virtual void ShowCaret() {}

    int SelectionStart() const { return Anchor() < Caret() ? Anchor() : Caret(); }
    int SelectionEnd() const { return Anchor() < Caret() ? Caret() : Anchor(); }
    bool HasSelection() const { return Anchor() != Caret(); }
    wxString SelectedText() const { return Range(SelectionStart(), SelectionEnd()); }
};

// A document held in a wide string; positions are characters. Searching
// follows the styled control's rules for words and matching.
class StringBuffer : public EditBuffer {
public:
    explicit StringBuffer(const wxString& text = wxString()) : m_text(text) {}

    const wxString& Text() const { return m_text; }
    // Number of undo steps taken so far (outermost undo groups count once).
    int UndoSteps() const { return m_undoSteps; }

    int Length() const override { return static_cast<int>(m_text.length()); }
    wxString Range(int from, int to) const override;
    int PositionLength(const wxString& text) const override { return static_cast<int>(text.length()); }
    int Anchor() const override { return m_anchor; }
    int Caret() const override { return m_caret; }
    void Select(int anchor, int caret) override;
    int Find(const wxString& what, int from, int to, int flags, int* matchEnd) override;
    void Replace(int from, int to, const wxString& text) override;
    int WordStart(int pos) const override;
    int WordEnd(int pos) const override;
    int LineStart(int line) const override;
    int LineEnd(int line) const override;
    void BeginUndoAction() override { ++m_undoDepth; }
    void EndUndoAction() override;
    void Bell() override { ++m_bells; }
    int Bells() const { return m_bells; }

private:
    enum CharClass { SPACE, NEWLINE, WORD, PUNCTUATION };
    CharClass ClassAt(int pos) const;
    bool IsWordStartAt(int pos) const;
    bool IsWordEndAt(int pos) const;
    bool MatchesAt(int pos, const wxString& what, bool matchCase) const;

    wxString m_text;
    int m_anchor = 0;
    int m_caret = 0;
    int m_undoDepth = 0;
    bool m_groupChanged = false;
    int m_undoSteps = 0;
    int m_bells = 0;
};

// Remembered search of one editor: find-again repeats it.
struct FindMemory {
    wxString text;
    int flags = 0;
};

bool TextEquals(const wxString& a, const wxString& b, int flags);

// Searches from the caret, stepping over a selection that already holds the
// text; never wraps around. Remembers text and flags.
bool FindOccurence(EditBuffer& buf, FindMemory& memory, const wxString& text, int direction,
                   int flags);
bool FindAgain(EditBuffer& buf, FindMemory& memory, int direction);
// Replaces the selection when it is the find text and finds the next one;
// otherwise rings the bell. Returns whether something was replaced.
bool ReplaceSelection(EditBuffer& buf, FindMemory& memory, const wxString& find,
                      const wxString& replacement, int flags);
// Replaces every occurrence from the selection (or one before the caret) to
// the end as one undo step; returns the number of replacements.
int ReplaceAll(EditBuffer& buf, const wxString& find, const wxString& replacement, int flags);

void StreamComment(EditBuffer& buf, const wxString& opening, const wxString& closing);
void StreamUncomment(EditBuffer& buf, const wxString& opening, const wxString& closing);
// mode 0 upper case, 1 lower case
void ChangeSelectionCase(EditBuffer& buf, int mode);

// Selects within a line by mode (1 line, 2 character, 3 to line end, 4 from
// line start, 5 word); false when nothing was selected because column is 0.
bool SelectText(EditBuffer& buf, int line, int column, int mode);

wxString WordAt(const EditBuffer& buf, int pos);
void ReplaceWordAt(EditBuffer& buf, int pos, const wxString& text);

// The search of find-next-word: the selection as typed, else the word at the
// caret as a whole word.
bool FindCurrentWord(EditBuffer& buf, FindMemory& memory, int direction);

// Words of the document that start with the word at the caret, sorted,
// without duplicates and without the word itself.
std::vector<wxString> CompletionWords(EditBuffer& buf, bool caseSensitive);

}  // namespace editor
