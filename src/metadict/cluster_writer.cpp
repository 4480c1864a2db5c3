/*
 * Writes the CREATE CLUSTER statement from a loaded description: key columns, size, hash settings,
 * storage and cache, followed by the statements of the cluster's indexes. The indexes are fetched
 * from the dictionary the cluster belongs to, so they must be loaded before the write.
 */
#include "metadict/dictionary.h"
#include "metadict/objects.h"
#include "metadict/statement_text.h"

namespace OraMetaDict {

int Cluster::Write(TextOutput& out, const WriteSettings& s) const
{
    WriteCreateHead(out, s, "CREATE");
    out.Put("CLUSTER ");
    out.PutOwnerAndName(m_strOwner, m_strName, s.m_bOwnerPrefix);
    out.Put(" (");
    out.NewLine();
    out.MoveIndent(2);
    // Counts down so that the last column gets no comma: with two columns it is 1 after the first,
    // which gets one, and 0 after the second.
    size_t left = m_mapColumns.size();
    for (const auto& entry : m_mapColumns) {
        wxString type;
        entry.second->GetSpecString(type);
        out.PutIndent();
        out.SafeWriteDBName(entry.second->m_strColumnName);
        out.Put(" ");
        out.Put(type);
        if (--left)
            out.Put(",");
        out.NewLine();
    }
    out.MoveIndent(-2);
    out.PutLine(")");
    out.MoveIndent(2);

    if (!m_strSize.empty())
        out.PutLine(wxS("SIZE ") + m_strSize);
    if (m_bIsHash) {
        out.PutLine(wxS("HASHKEYS ") + m_strHashKeys);
        if (!m_strHashExpression.empty())
            out.PutLine(wxS("HASH IS ") + m_strHashExpression);
    }
    StorageExt::Write(out, m_Dictionary, m_strOwner.utf8_str(), s, false, true, false);
    if (m_bCache)
        out.PutLine("CACHE");
    out.MoveIndent(-2);
    WriteStatementEnd(out);

    // The indexes come after the end of the cluster's statement because they can only be created
    // on an existing cluster. Each key is already the joined owner and name, hence the null name.
    // A key that is not loaded throws XNotFound.
    for (const wxString& key : m_setIndexes)
        m_Dictionary.LookupIndex(key.utf8_str(), nullptr).Write(out, s);
    return 0;
}

}  // namespace OraMetaDict
