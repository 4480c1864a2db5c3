/*
 * Writes a table's DDL to a text sink: CREATE TABLE first, then indexes, constraints, triggers and
 * comments, as far as the settings ask for them. Indexes, constraints and triggers are held as
 * keys or names, looked up in the dictionary at the moment of writing, and then write themselves.
 * The sink's indent and position are shared by the steps, so a step that moves the indent moves it
 * back before it returns.
 */
#include <algorithm>
#include <exception>
#include <vector>

#include "metadict/dictionary.h"
#include "metadict/objects.h"
#include "metadict/statement_text.h"
#include "metadict/text_output.h"
#include "metadict/write_settings.h"

namespace OraMetaDict {

namespace {

// Widest name, type and tail over the columns of one table, in characters. The tail is what
// follows the type: default, NOT NULL and comma.
struct ColumnWidths {
    size_t name = 0;
    size_t type = 0;
    size_t tail = 0;
};

}  // namespace

int Table::Write(TextOutput& out, const WriteSettings& s) const
{
    if (s.m_bTableDefinition)
        WriteDefinition(out, s);
    if (s.m_bIndexes)
        WriteIndexes(out, s);
    if (s.m_bConstraints) {
        WriteConstraints(out, s, 'C');
        // An index-organized table's primary key is part of its CREATE TABLE.
        if (m_nTableType != 2)
            WriteConstraints(out, s, 'P');
        // Foreign keys come last, because one that points back at this table needs the primary or
        // unique key to exist already.
        WriteConstraints(out, s, 'U');
        WriteConstraints(out, s, 'R');
    }
    if (s.m_bTriggers)
        WriteTriggers(out, s);
    if (s.m_bComments)
        WriteComments(out, s);
    return 0;
}

int Table::WriteDefinition(TextOutput& out, const WriteSettings& s) const
{
    const bool iot = m_nTableType == 2;

    WriteCreateHead(out, s, "CREATE");
    if (m_nTableType == 1)
        out.Put("GLOBAL TEMPORARY ");
    out.Put("TABLE ");
    out.PutOwnerAndName(m_strOwner, m_strName, s.m_bOwnerPrefix);
    out.Put(" (");
    // The remark runs to the end of its line, so it must be the last text before the line break
    // below.
    if (!s.m_bHeaderOnOneLine && s.m_bColumnComments && !m_strComments.empty()) {
        out.Put(" -- ");
        out.Put(m_strComments);
    }
    out.NewLine();
    out.MoveIndent(2);

    // First pass: measure the columns, so that the second pass can pad them. The type texts are
    // kept in map order, which lets the second pass step through both side by side.
    ColumnWidths widths;
    std::vector<wxString> types;
    size_t left = m_mapColumns.size();
    for (const auto& entry : m_mapColumns) {
        const TabColumn& column = *entry.second;
        wxString type;
        column.GetSpecString(type);
        // " NOT NULL" takes 9 characters, as does " DEFAULT " below; a nullable column reserves 5
        // although it writes nothing here.
        size_t tail = column.m_bNullable ? 5 : 9;
        if (!column.m_strDataDefault.empty())
            tail += column.m_strDataDefault.length() + 9;
        if (--left)
            tail += 1;
        widths.name = std::max(widths.name, column.m_strColumnName.length());
        widths.type = std::max(widths.type, type.length());
        widths.tail = std::max(widths.tail, tail);
        types.push_back(type);
    }
    // The 2 covers the blank between name and type and one before the remark. Widths of 10, 12 and
    // 10 give 34, so a setting of 30 yields 34 and a setting of 40 yields 40.
    const int remarkColumn =
        std::max(static_cast<int>(widths.name + widths.type + widths.tail + 2), s.m_nCommentColumn);

    left = m_mapColumns.size();
    auto type = types.begin();
    for (const auto& entry : m_mapColumns) {
        const TabColumn& column = *entry.second;
        out.PutIndent();
        // Taken after the indent, so that the remark offset does not depend on how deep the
        // statement is nested.
        const int start = out.GetPosition();
        out.SafeWriteDBName(column.m_strColumnName);
        out.Fill(' ', static_cast<int>(widths.name + 1 - column.m_strColumnName.length()));
        out.Put(*type);
        out.Fill(' ', static_cast<int>(widths.type - type->length()));
        if (!column.m_strDataDefault.empty()) {
            out.Put(" DEFAULT ");
            out.Put(column.m_strDataDefault);
        }
        if (!column.m_bNullable)
            out.Put(" NOT NULL");
        // The count reaches 0 at the last column, which gets no comma unless the primary key
        // clause of an index-organized table follows it.
        if (--left || iot)
            out.Put(",");
        if (s.m_bColumnComments && !column.m_strComments.empty()) {
            // A column that already reaches past the offset gives a count of zero or less, and
            // Fill then writes nothing.
            out.Fill(' ', remarkColumn - (out.GetPosition() - start));
            out.Put("-- ");
            out.Put(column.m_strComments);
        }
        out.NewLine();
        ++type;
    }

    if (iot)
        WritePrimaryKeyForIOT(out, s);

    // The parenthesis closes at the level of CREATE; the clauses after it are indented again.
    out.MoveIndent(-2);
    out.PutLine(")");
    out.MoveIndent(2);

    // The branches exclude one another: a temporary table gets no storage clause. A duration other
    // than 1 or 2 throws, by which time the column list is already in the sink.
    if (m_nTableType == 1) {
        if (m_nDuration == 1)
            out.PutLine("ON COMMIT DELETE ROWS");
        else if (m_nDuration == 2)
            out.PutLine("ON COMMIT PRESERVE ROWS");
        else
            throw std::exception();
    } else if (iot) {
        out.PutIndent();
        out.Put("ORGANIZATION INDEX");
        if (m_nIOTIncludeColumn >= 1) {
            // The include column counts from 1 and the map keys from 0, so 3 finds key 2. A number
            // without a column throws.
            const auto column = m_mapColumns.find(m_nIOTIncludeColumn - 1);
            if (column == m_mapColumns.end())
                throw std::exception();
            out.Put(" INCLUDING ");
            out.SafeWriteDBName(column->second->m_strColumnName);
            out.NewLine();
            if (const Constraint* key = FindPrimaryKey()) {
                // The index of the primary key is looked up under the owner and name of the
                // constraint itself.
                const Index& index =
                    m_Dictionary.LookupIndex(key->m_strOwner.utf8_str(), key->m_strName.utf8_str());
                out.MoveIndent(2);
                // The qualified call writes just the storage part; index.Write would put a whole
                // index statement inside the CREATE TABLE.
                index.StorageExt::Write(out, m_Dictionary, index.m_strOwner.utf8_str(), s, true,
                                        true, true);
                out.MoveIndent(-2);
            }
            out.PutLine("OVERFLOW ");
            out.MoveIndent(2);
            m_IOTOverflow.Write(out, m_Dictionary, m_strOwner.utf8_str(), s, false, true, true);
            out.MoveIndent(-2);
        }
        out.NewLine();
    } else if (!m_strClusterName.empty()) {
        // A clustered table is stored in its cluster, so it names the cluster and the joining
        // columns and writes no storage of its own.
        out.PutIndent();
        out.Put("CLUSTER ");
        out.SafeWriteDBName(m_strClusterName);
        out.Put(" (");
        out.NewLine();
        out.WriteColumns(m_mapClusterColumns, 2, true);
        out.PutLine(")");
    } else {
        StorageExt::Write(out, m_Dictionary, m_strOwner.utf8_str(), s, false, true, true);
    }

    if (m_bCache)
        out.PutLine("CACHE");
    out.MoveIndent(-2);
    WriteStatementEnd(out);
    return 0;
}

int Table::WriteComments(TextOutput& out, const WriteSettings& s) const
{
    if (!m_strComments.empty()) {
        out.PutIndent();
        out.Put("COMMENT ON TABLE ");
        out.PutOwnerAndName(m_strOwner, m_strName, s.m_bOwnerPrefix);
        out.Put(" IS ");
        out.WriteSQLString(m_strComments);
        out.Put(s.m_strTerminator);
        out.NewLine();
        out.NewLine();
    }
    for (const auto& entry : m_mapColumns) {
        const TabColumn& column = *entry.second;
        if (column.m_strComments.empty())
            continue;
        out.PutIndent();
        out.Put("COMMENT ON COLUMN ");
        out.PutOwnerAndName(m_strOwner, m_strName, s.m_bOwnerPrefix);
        out.Put(".");
        out.SafeWriteDBName(column.m_strColumnName);
        out.Put(" IS ");
        out.WriteSQLString(column.m_strComments);
        out.Put(s.m_strTerminator);
        out.NewLine();
    }
    if (!m_mapColumns.empty())
        out.NewLine();
    return 0;
}

int Table::WritePrimaryKeyForIOT(TextOutput& out, const WriteSettings& s) const
{
    if (const Constraint* key = FindPrimaryKey())
        key->WritePrimaryKeyForIOT(out, s);
    return 0;
}

int TableBase::WriteIndexes(TextOutput& out, const WriteSettings& s) const
{
    // LookupIndex stands outside the try block, so what it throws reaches the caller; just a
    // missing constraint is an expected outcome here.
    for (const wxString& key : m_setIndexes) {
        const wxScopedCharBuffer k = key.utf8_str();
        const Index& index = m_Dictionary.LookupIndex(k, nullptr);
        // An index belongs to a key when a constraint is found under the same dictionary key. For
        // an ordinary index the lookup throws XNotFound, which is the normal case and clears the
        // flag.
        bool keyIndex = true;
        try {
            m_Dictionary.LookupConstraint(k, nullptr);
        } catch (const XNotFound&) {
            keyIndex = false;
        }
        // Ordinary indexes are written in either case, key indexes just when the settings want
        // them as separate statements.
        if (!keyIndex || s.m_bConstraintIndexes)
            index.Write(out, s);
    }
    return 0;
}

int TableBase::WriteConstraints(TextOutput& out, const WriteSettings& s, char type) const
{
    const wxScopedCharBuffer owner = m_strOwner.utf8_str();
    std::vector<const Constraint*> constraints;
    for (const wxString& name : m_setConstraints) {
        const Constraint& c = m_Dictionary.LookupConstraint(owner, name.utf8_str());
        // NOT NULL checks are left out because the column list already carries NOT NULL. A
        // constraint with an empty type matches no letter and is skipped.
        if (!c.m_strType.empty() && c.m_strType[0] == type && !c.IsNotNullCheck())
            constraints.push_back(&c);
    }
    // The stable sort keeps constraints that compare equal in the order of the set, so the output
    // is the same from run to run.
    std::stable_sort(constraints.begin(), constraints.end(), least_constaint);
    for (const Constraint* c : constraints)
        c->Write(out, s);
    return 0;
}

int TableBase::WriteTriggers(TextOutput& out, const WriteSettings& s) const
{
    for (const wxString& key : m_setTriggers)
        m_Dictionary.LookupTrigger(key.utf8_str(), nullptr).Write(out, s);
    return 0;
}

// Orders by type letter, then puts generated names before given ones. Two generated ones compare
// by content, since their names say nothing: checks by condition, so "A > 0" precedes "B > 0", the
// others by their columns. Given names compare by name.
bool least_constaint(const Constraint* a, const Constraint* b)
{
    const wxUniChar ta = a->m_strType.empty() ? wxUniChar(0) : a->m_strType[0];
    const wxUniChar tb = b->m_strType.empty() ? wxUniChar(0) : b->m_strType[0];
    if (ta != tb)
        return ta < tb;
    const bool ga = a->IsGenerated();
    const bool gb = b->IsGenerated();
    if (ga && !gb && !b->m_strName.empty())
        return true;
    if (ga && gb) {
        if (ta == 'C')
            return a->m_strSearchCondition < b->m_strSearchCondition;
        // Maps compare entry by entry, first the position and then the column name.
        return a->m_mapColumns < b->m_mapColumns;
    }
    if (!ga && !gb)
        return a->m_strName < b->m_strName;
    return false;
}

}  // namespace OraMetaDict
