#pragma once
// Columns of tables, views and cluster keys.
#include <wx/string.h>

#include <map>

namespace OraMetaDict {

class Column {
public:
    // Catalog data type name to size kind: 0 no size, 1 a length,
    // 2 precision and scale.
    class SubtypeMap : public std::map<wxString, int> {
    public:
        SubtypeMap();
    };
    static const SubtypeMap m_mapSubtypes;

    wxString m_strColumnName;
    wxString m_strDataType;
    int m_nDataPrecision = 0;  // -1 when unset
    int m_nDataScale = 0;      // -1 when unset
    int m_nDataLength = 0;
    bool m_bNullable = false;

    // The column's type text, such as VARCHAR2(30) or NUMBER(10,2).
    void GetSpecString(wxString& out) const;
};

class TabColumn : public Column {
public:
    wxString m_strDataDefault;
    wxString m_strComments;
};

}  // namespace OraMetaDict
