#include "metadict/objects.h"
#include "metadict/statement_text.h"

namespace OraMetaDict {

// The numbers are the catalog's texts, written as they stand: MAXVALUE and
// LAST_NUMBER run to 28 digits.
int Sequence::Write(TextOutput& out, const WriteSettings& s) const
{
    WriteCreateHead(out, s, "CREATE");
    out.Put("SEQUENCE ");
    out.PutOwnerAndName(m_strOwner, m_strName, s.m_bOwnerPrefix);
    out.NewLine();
    out.MoveIndent(2);
    out.PutLine(wxS("MINVALUE ") + m_strMinValue);
    out.PutLine(wxS("MAXVALUE ") + m_strMaxValue);
    out.PutLine(wxS("INCREMENT BY ") + m_strIncrementBy);
    if (s.m_bSequenceStart)
        out.PutLine(wxS("START WITH ") + m_strLastNumber);
    out.PutLine(m_bCycleFlag ? "CYCLE" : "NOCYCLE");
    out.PutLine(m_bOrderFlag ? "ORDER" : "NOORDER");
    if (m_strCacheSize == wxS("0"))
        out.PutLine("NOCACHE");
    else
        out.PutLine(wxS("CACHE ") + m_strCacheSize);
    out.MoveIndent(-2);
    WriteStatementEnd(out);
    return 0;
}

}  // namespace OraMetaDict
