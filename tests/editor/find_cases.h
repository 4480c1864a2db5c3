#pragma once
// The find and replace cases, run on a plain string buffer and on the real
// editor control, so both follow the same rules.
#include <string>
#include <vector>

#include "editor/text_commands.h"

namespace editor_test {

enum class FindOp { Find, Replace, ReplaceAll };

struct FindCase {
    const char* name;
    FindOp op;
    int anchor, caret;  // selection before
    const char* find;
    const char* replacement;
    int direction;
    int flags;
    bool result;         // found / replaced / anything replaced
    int selStart, selEnd;  // selection after (ignored for ReplaceAll)
    const char* text;    // document after
};

constexpr const char* kFindText = "alpha beta Alpha alphabet beta";

const std::vector<FindCase>& FindCases();

// Runs one case on `buf` (which holds kFindText); gives the command's result.
bool RunFindCase(editor::EditBuffer& buf, const FindCase& c);

}  // namespace editor_test
