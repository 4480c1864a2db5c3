/*
 * Frames CREATE statements; the head leaves the output in mid-line, so the caller must put the
 * kind keyword next.
 */
#include "metadict/statement_text.h"

namespace OraMetaDict {

void WriteCreateHead(TextOutput& out, const WriteSettings& s, const char* create)
{
    out.PutIndent();
    out.Put(create);
    if (s.m_bHeaderOnOneLine) {
        out.Put(" ");
    } else {
        out.NewLine();
        out.PutIndent();
    }
}

void WriteStatementEnd(TextOutput& out)
{
    out.PutLine("/");
    out.NewLine();
}

}  // namespace OraMetaDict
