/*
 * Derives what the catalog records hold only indirectly: a column's type text with its length or
 * precision, whether a check constraint is plain NOT NULL, a table's primary key and a view's
 * restriction clause. The methods read loaded members and change none; the key search also asks
 * the Dictionary for constraint descriptions.
 */
#include "metadict/objects.h"

#include "metadict/dictionary.h"

namespace OraMetaDict {

Column::SubtypeMap::SubtypeMap()
{
    static const struct {
        const char* name;
        int kind;
    } rows[] = {
        {"CHAR", 1},     {"NCHAR", 1},  {"RAW", 1},      {"VARCHAR2", 1},
        {"NVARCHAR2", 1}, {"NUMBER", 2}, {"FLOAT", 2},    {"LONG", 0},
        {"DATE", 0},     {"LONG RAW", 0}, {"ROWID", 0},  {"MLSLABEL", 0},
        {"CLOB", 0},     {"NCLOB", 0},  {"BLOB", 0},     {"BFILE", 0},
    };
    for (const auto& row : rows)
        emplace(wxString::FromAscii(row.name), row.kind);
}

const Column::SubtypeMap Column::m_mapSubtypes;

void Column::GetSpecString(wxString& out) const
{
    out = m_strDataType;
    const auto it = m_mapSubtypes.find(m_strDataType);
    const int kind = it == m_mapSubtypes.end() ? 0 : it->second;
    if (kind == 1) {
        out << wxS("(") << m_nDataLength << wxS(")");
    } else if (kind == 2) {
        const int p = m_nDataPrecision;
        const int s = m_nDataScale;
        // -1 stands for an absent value. For NUMBER, (-1,-1) and (0,0) stay bare, (-1,0) becomes
        // INTEGER, (10,-1) gives NUMBER(10) and (10,2) gives NUMBER(10,2).
        if (p == -1 && s == -1)
            return;
        if (p == -1)
            out = wxS("INTEGER");
        else if (s == -1)
            out << wxS("(") << p << wxS(")");
        else if (!(p == 0 && s == 0))
            out << wxS("(") << p << wxS(",") << s << wxS(")");
    }
}

bool Constraint::IsNotNullCheck() const
{
    // The size test also guarantees that begin() below has an element.
    if (!m_strType.StartsWith(wxS("C")) || m_mapColumns.size() != 1)
        return false;
    const wxString& column = m_mapColumns.begin()->second;
    return m_strSearchCondition == column + wxS(" IS NOT NULL") ||
           m_strSearchCondition == wxS("\"") + column + wxS("\" IS NOT NULL");
}

const Constraint* Table::FindPrimaryKey() const
{
    // The converted name is held here so that its bytes last through the lookups in the loop.
    const wxScopedCharBuffer owner = m_strOwner.utf8_str();
    for (const wxString& name : m_setConstraints) {
        const Constraint& c = m_Dictionary.LookupConstraint(owner, name.utf8_str());
        if (c.m_strType.StartsWith(wxS("P")))
            return &c;
    }
    return nullptr;
}

bool View::UseWithClause() const
{
    const wxString text = m_strText.Upper();
    return text.Contains(wxS("WITH CHECK OPTION")) || text.Contains(wxS("WITH READ ONLY"));
}

}  // namespace OraMetaDict
