#pragma once
// Descriptions of schema objects as read from the catalog. Only the kinds the
// login step fills are described in full here.
#include <wx/string.h>

namespace OraMetaDict {

class Dictionary;

class DbObject {
public:
    DbObject() = default;
    virtual ~DbObject() = default;

    wxString m_strOwner;
    wxString m_strName;
    Dictionary* m_Dictionary = nullptr;
};

class Tablespace : public DbObject {
public:
    wxString m_strTablespaceName;
    int m_nInitialExtent = 0;
    int m_nNextExtent = 0;
    int m_nMinExtents = 0;
    int m_nMaxExtents = 0;
    int m_nPctIncrease = 0;
};

class User : public DbObject {
public:
    wxString m_strDefTablespace;
};

class Table;
class Index;
class Constraint;
class Trigger;
class View;
class Sequence;
class Grantor;
class Grantee;
class JavaSource;
class Function;
class Procedure;
class Package;
class PackageBody;
class Type;
class TypeBody;
class Cluster;
class Synonym;
class DBLink;

}  // namespace OraMetaDict
