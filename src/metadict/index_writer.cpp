/*
 * Writes the CREATE INDEX statement for an index description, choosing its clauses by the numeric
 * index type. The head and the ON clause come first; type 5 then gets its INDEXTYPE clause, while
 * the other types get reverse, storage and compression settings. Each indent step is undone before
 * the statement ends.
 */
#include "metadict/dictionary.h"
#include "metadict/objects.h"
#include "metadict/statement_text.h"

namespace OraMetaDict {

int Index::Write(TextOutput& out, const WriteSettings& s) const
{
    out.PutIndent();
    out.Put("CREATE ");
    if (m_nType == 1)
        out.Put("BITMAP ");
    else if (m_bUnique && m_nType != 2)
        out.Put("UNIQUE ");
    out.Put("INDEX ");
    // The owner is written even with the prefix setting off when the index and its table belong to
    // different users, since an unqualified name would create the index in the running user's
    // schema.
    out.PutOwnerAndName(m_strOwner, m_strName, s.m_bOwnerPrefix || m_strOwner != m_strTableOwner);
    out.NewLine();
    out.MoveIndent(2);

    out.PutIndent();
    out.Put("ON ");
    if (m_nType == 2) {
        out.Put("CLUSTER ");
        out.PutOwnerAndName(m_strTableOwner, m_strTableName, s.m_bOwnerPrefix);
        out.NewLine();
    } else {
        out.PutOwnerAndName(m_strTableOwner, m_strTableName, s.m_bOwnerPrefix);
        out.Put(" (");
        out.NewLine();
        // A function-based index lists expressions, not names.
        out.WriteColumns(m_mapColumns, 2, m_nType != 3);
        out.PutLine(")");
    }

    if (m_nType == 5) {
        out.PutIndent();
        out.Put("INDEXTYPE IS ");
        out.PutOwnerAndName(m_strIndexTypeOwner, m_strIndexTypeName,
                            s.m_bOwnerPrefix || m_strIndexTypeOwner != m_strOwner);
        out.NewLine();
        if (!m_strParameters.empty()) {
            out.MoveIndent(2);
            out.PutLine(wxS("PARAMETERS('") + m_strParameters + wxS("')"));
            out.MoveIndent(-2);
        }
    } else {
        WriteIndexParams(out, s);
    }

    out.MoveIndent(-2);
    WriteStatementEnd(out);
    return 0;
}

int Index::WriteIndexParams(TextOutput& out, const WriteSettings& s) const
{
    if (m_bReverse)
        out.PutLine("REVERSE");
    if (!m_bTemporary)
        StorageExt::Write(out, m_Dictionary, m_strOwner.utf8_str(), s, true, true, true);
    if (m_bCompress) {
        out.PutIndent();
        out.Put("COMPRESS");
        // Compressing all key columns (all but the last of a unique key) is
        // what COMPRESS alone means.
        const int columns = static_cast<int>(m_mapColumns.size());
        // With three key columns the default is 3, or 2 for a unique index. A unique index with a
        // stored length of 2 therefore gets plain COMPRESS, and one with length 1 gets COMPRESS 1.
        const int defaultLength = m_bUnique ? columns - 1 : columns;
        if (m_nCompressionPrefixLength != defaultLength)
            out.Put(wxString::Format(wxS(" %d"), m_nCompressionPrefixLength));
        out.NewLine();
    }
    return 0;
}

}  // namespace OraMetaDict
