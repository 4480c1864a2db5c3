/*
 * Writes a constraint in two forms: a complete ALTER TABLE ... ADD statement, and a bare primary
 * key clause for use inside another statement. The first form reads other descriptions from the
 * dictionary: the referenced key of a foreign key, which must be there, and the index behind a
 * primary or unique key, which may be missing.
 */
#include <exception>

#include "metadict/dictionary.h"
#include "metadict/objects.h"
#include "metadict/statement_text.h"

namespace OraMetaDict {

namespace {

// An empty type gives the zero character, which matches none of the letters tested below, where
// indexing an empty string would be invalid.
wxUniChar TypeLetter(const Constraint& c)
{
    return c.m_strType.empty() ? wxUniChar(0) : c.m_strType[0];
}

}  // namespace

int Constraint::Write(TextOutput& out, const WriteSettings& s) const
{
    const wxUniChar type = TypeLetter(*this);

    out.PutIndent();
    out.Put("ALTER TABLE ");
    out.PutOwnerAndName(m_strOwner, m_strTableName, s.m_bOwnerPrefix);
    out.NewLine();
    out.MoveIndent(2);

    out.PutIndent();
    out.Put("ADD ");
    // A generated name is left out, so the database picks a new one when the statement runs.
    if (!IsGenerated()) {
        out.Put("CONSTRAINT ");
        out.SafeWriteDBName(m_strName);
        out.Put(" ");
    }
    if (type == 'C')
        out.Put("CHECK (");
    else if (type == 'P')
        out.Put("PRIMARY KEY (");
    else if (type == 'R')
        out.Put("FOREIGN KEY (");
    else if (type == 'U')
        out.Put("UNIQUE (");
    out.NewLine();

    // A check has a condition as its body, while the other kinds list their columns.
    if (type == 'C') {
        out.MoveIndent(2);
        out.PutLine(m_strSearchCondition);
        out.MoveIndent(-2);
    } else {
        out.WriteColumns(m_mapColumns, 2, true);
    }

    // The foreign key stores only the owner and name of the key it refers to; the table and
    // columns come from that key's description. If it is not loaded, XNotFound leaves this method
    // with part of the statement already written.
    if (type == 'R') {
        const Constraint& key =
            m_Dictionary.LookupConstraint(m_strROwner.utf8_str(), m_strRConstraintName.utf8_str());
        out.PutIndent();
        out.Put(") REFERENCES ");
        // Another owner's table is always named with its owner.
        out.PutOwnerAndName(key.m_strOwner, key.m_strTableName,
                            s.m_bOwnerPrefix || m_strROwner != m_strOwner);
        out.Put(" (");
        out.NewLine();
        out.WriteColumns(key.m_mapColumns, 2, true);
        out.PutIndent();
        out.Put(")");
        if (m_strDeleteRule == wxS("CASCADE"))
            out.Put(" ON DELETE CASCADE");
        out.NewLine();
    } else {
        out.PutLine(")");
    }

    if (m_strStatus == wxS("DISABLED"))
        out.PutLine("DISABLE");
    if (m_bDeferrable) {
        out.PutIndent();
        if (m_bDeferred)
            out.Put("INITIALLY DEFERRED ");
        out.Put("DEFERRABLE");
        out.NewLine();
    }

    // With m_bConstraintIndexes off, the index settings are folded into the constraint. The index
    // is looked up under the constraint's own owner and name.
    if (!s.m_bConstraintIndexes && (type == 'P' || type == 'U')) {
        const Index* index = nullptr;
        try {
            // A missing index is no error here: the pointer stays null and the clause is left out.
            index = &m_Dictionary.LookupIndex(m_strOwner.utf8_str(), m_strName.utf8_str());
        } catch (const XNotFound&) {
        }
        if (index && !index->m_bTemporary) {
            // The parameters go to memory first, because only their length tells whether there are
            // any. USING INDEX is written only when something follows it.
            TextOutputInMEM params(true, 2048);
            params.SetLike(out);
            params.MoveIndent(2);
            index->WriteIndexParams(params, s);
            if (params.GetPosition() > 0) {
                out.PutLine("USING INDEX");
                out.Put(params.GetBuffer(), params.GetPosition());
            }
        }
    }

    out.MoveIndent(-2);
    WriteStatementEnd(out);
    return 0;
}

// Produces just the clause, without ALTER TABLE or a statement end, so the caller must place it
// within its own statement. Any type but a primary key throws before anything is written.
int Constraint::WritePrimaryKeyForIOT(TextOutput& out, const WriteSettings&) const
{
    if (TypeLetter(*this) != 'P')
        throw std::exception();
    out.PutIndent();
    if (!IsGenerated()) {
        out.Put("CONSTRAINT ");
        out.SafeWriteDBName(m_strName);
        out.Put(" ");
    }
    out.Put("PRIMARY KEY (");
    out.NewLine();
    out.WriteColumns(m_mapColumns, 2, true);
    out.PutLine(")");
    return 0;
}

}  // namespace OraMetaDict
