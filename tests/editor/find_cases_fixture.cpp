/*
 * Supplies one shared table of find and replace cases and the function that plays a case against
 * an edit buffer. A row gives the starting selection, the search and its flags, and then the
 * expected result, selection and text. RunFindCase sets the selection, calls the operation the row
 * names and reduces its outcome to a bool, while comparing with the expectations is left to the
 * caller. The same rows can therefore be checked against any EditBuffer, or against a control that
 * is driven in its own way.
 */
#include "find_cases.h"

namespace editor_test {

using namespace editor;

const std::vector<FindCase>& FindCases()
{
    // Offsets refer to the text "alpha beta Alpha alphabet beta": the words start at 0, 6, 11, 17
    // and 26. Replacing the selected "beta" at 6 by "gamma" adds one character, so the next match
    // moves from 26..30 to 27..31. Replace all begins one position before the selection start:
    // caret 12 still reaches "Alpha" at 11, and caret 1 reaches "alpha" at 0. The 0, 0 selection
    // in the replace all rows is only a filler.
    static const std::vector<FindCase> cases = {
        {"forward from the start", FindOp::Find, 0, 0, "beta", "", FIND_FORWARD, 0, true, 6, 10, kFindText},
        {"forward steps over a selected match", FindOp::Find, 6, 10, "beta", "", FIND_FORWARD, 0, true, 26, 30, kFindText},
        {"forward at the last match does not wrap", FindOp::Find, 26, 30, "beta", "", FIND_FORWARD, 0, false, 26, 30, kFindText},
        {"backward from the end", FindOp::Find, 30, 30, "beta", "", FIND_BACKWARD, 0, true, 26, 30, kFindText},
        {"backward steps over a selected match", FindOp::Find, 26, 30, "beta", "", FIND_BACKWARD, 0, true, 6, 10, kFindText},
        {"backward at the first match does not wrap", FindOp::Find, 0, 5, "alpha", "", FIND_BACKWARD, 0, false, 0, 5, kFindText},
        {"ignoring case finds the first", FindOp::Find, 0, 0, "Alpha", "", FIND_FORWARD, 0, true, 0, 5, kFindText},
        {"match case skips other case", FindOp::Find, 0, 0, "Alpha", "", FIND_FORWARD, FIND_MATCH_CASE, true, 11, 16, kFindText},
        {"selection in other case is stepped over without match case", FindOp::Find, 11, 16, "alpha", "", FIND_FORWARD, 0, true, 17, 22, kFindText},
        {"whole word skips a longer word", FindOp::Find, 12, 12, "alpha", "", FIND_FORWARD, FIND_WHOLE_WORD, false, 12, 12, kFindText},
        {"whole word and case", FindOp::Find, 1, 1, "alpha", "", FIND_FORWARD, FIND_WHOLE_WORD | FIND_MATCH_CASE, false, 1, 1, kFindText},
        {"not found keeps the selection", FindOp::Find, 6, 8, "zeta", "", FIND_FORWARD, 0, false, 6, 8, kFindText},
        {"replace the selected match and find the next", FindOp::Replace, 6, 10, "beta", "gamma", FIND_FORWARD, 0, true, 27, 31, "alpha gamma Alpha alphabet beta"},
        {"replace ignores case of the selection", FindOp::Replace, 11, 16, "alpha", "x", FIND_FORWARD, 0, true, 13, 18, "alpha beta x alphabet beta"},
        {"replace with a selection in another case under match case", FindOp::Replace, 11, 16, "alpha", "x", FIND_FORWARD, FIND_MATCH_CASE, false, 11, 16, kFindText},
        {"replace with another selection only rings", FindOp::Replace, 0, 5, "beta", "x", FIND_FORWARD, 0, false, 0, 5, kFindText},
        {"replace without a selection only rings", FindOp::Replace, 6, 6, "beta", "x", FIND_FORWARD, 0, false, 6, 6, kFindText},
        {"replace all from the caret leaves earlier text", FindOp::ReplaceAll, 12, 12, "alpha", "x", FIND_FORWARD, 0, true, 0, 0, "alpha beta x xbet beta"},
        {"replace all from one before the caret", FindOp::ReplaceAll, 1, 1, "alpha", "x", FIND_FORWARD, 0, true, 0, 0, "x beta x xbet beta"},
        {"replace all whole words in case", FindOp::ReplaceAll, 0, 0, "alpha", "x", FIND_FORWARD, FIND_WHOLE_WORD | FIND_MATCH_CASE, true, 0, 0, "x beta Alpha alphabet beta"},
        {"replace all from the selection start", FindOp::ReplaceAll, 26, 30, "beta", "b", FIND_FORWARD, 0, true, 0, 0, "alpha beta Alpha alphabet b"},
        {"replace all with the find text inside the replacement", FindOp::ReplaceAll, 0, 0, "beta", "betabeta", FIND_FORWARD, 0, true, 0, 0, "alpha betabeta Alpha alphabet betabeta"},
        {"replace all with nothing to find", FindOp::ReplaceAll, 0, 0, "zeta", "x", FIND_FORWARD, 0, false, 0, 0, kFindText},
    };
    return cases;
}

bool RunFindCase(EditBuffer& buf, const FindCase& c)
{
    // A fresh memory for each run keeps one case's search from influencing the next. Replace all
    // takes none.
    FindMemory memory;
    buf.Select(c.anchor, c.caret);
    switch (c.op) {
    case FindOp::Find:
        return FindOccurence(buf, memory, c.find, c.direction, c.flags);
    case FindOp::Replace:
        return ReplaceSelection(buf, memory, c.find, c.replacement, c.flags);
    case FindOp::ReplaceAll:
        // ReplaceAll returns a number of replacements, so zero becomes false, in line with the
        // other two operations.
        return ReplaceAll(buf, c.find, c.replacement, c.flags) > 0;
    }
    return false;
}

}  // namespace editor_test
