/*
 * Steps over a run of labels to the BEGIN or DECLARE behind it, giving up at the first malformed
 * label.
 */
#include "sandbox/plsql_labels.h"

namespace sandbox::plsql {

using tok::K;

namespace {

bool IsOp(const tok::Toks& t, int i, const char* op)
{
    // The range test lets a lookahead run past the last token and simply not match.
    return i >= 0 && i < static_cast<int>(t.size()) && t[i].k == K::Op && t[i].text == op;
}

}  // namespace

int BlockAfterLabels(const tok::Toks& t, int at)
{
    int n = static_cast<int>(t.size());
    // The tokenizer reads "<<" and ">>" as two operators each.
    while (IsOp(t, at, "<") && IsOp(t, tok::NextSig(t, at), "<")) {
        int name = tok::NextSig(t, tok::NextSig(t, at));
        if (name >= n || (t[name].k != K::Ident && t[name].k != K::QIdent))
            return -1;
        int close = tok::NextSig(t, name);
        if (!IsOp(t, close, ">") || !IsOp(t, tok::NextSig(t, close), ">"))
            return -1;
        // For `<<a>> <<b>> BEGIN` this lands on b's first "<", so the loop goes round again.
        at = tok::NextSig(t, tok::NextSig(t, close));
    }
    return tok::Is(t, at, "BEGIN") || tok::Is(t, at, "DECLARE") ? at : -1;
}

}  // namespace sandbox::plsql
