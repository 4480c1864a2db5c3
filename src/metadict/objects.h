#pragma once
// Descriptions of schema objects as read from the catalog. They hold what the
// catalog said at their last load; the Dictionary creates and owns them.
#include <boost/shared_ptr.hpp>
#include <wx/string.h>

#include <map>
#include <set>

#include "metadict/column.h"
#include "metadict/storage.h"

namespace OraMetaDict {

class Dictionary;
class TextOutput;
struct WriteSettings;
class Constraint;

class DbObject {
public:
    explicit DbObject(Dictionary& dictionary) : m_Dictionary(dictionary) {}
    DbObject(const DbObject&) = delete;
    DbObject& operator=(const DbObject&) = delete;
    virtual ~DbObject() = default;

    virtual bool IsCode() const { return false; }
    virtual bool IsLight() const { return false; }
    virtual bool IsGrantable() const { return false; }
    virtual bool IsGenerated() const { return false; }
    virtual const char* GetDefExt() const { return "sql"; }
    virtual const char* GetTypeStr() const = 0;
    // Writes the object's DDL; returns a count no caller uses.
    virtual int Write(TextOutput& out, const WriteSettings& s) const = 0;
    // Writes the grants made on the object by its owner.
    virtual int WriteGrants(TextOutput& out, const WriteSettings& s) const;

    Dictionary& m_Dictionary;
    wxString m_strOwner;
    wxString m_strName;
};

class Partition : public StorageExt {
public:
    wxString m_strName;
    wxString m_strBufferPool;
    wxString m_strHighValue;
    std::map<int, boost::shared_ptr<Partition>> m_mapSubpartitions;
};

enum PartitionType {
    PARTITION_NONE = 0,
    PARTITION_RANGE = 1,
    PARTITION_HASH = 2,
    PARTITION_COMPOSITE = 3,
    PARTITION_LIST = 4,
};

class TableBase : public DbObject, public StorageExt {
public:
    using DbObject::DbObject;

    int WriteIndexes(TextOutput& out, const WriteSettings& s) const;
    // The constraints of one type letter, system-named ones first.
    int WriteConstraints(TextOutput& out, const WriteSettings& s, char type) const;
    int WriteTriggers(TextOutput& out, const WriteSettings& s) const;

    wxString m_strClusterName;
    wxString m_strClusterOwner;
    wxString m_strComments;
    bool m_bCache = false;
    bool m_bPartitioned = false;
    bool m_bRowMovement = false;
    wxString m_strObjectIdType;
    wxString m_strTableTypeOwner;
    wxString m_strTableType;
    std::set<wxString> m_setConstraints;  // names; the table's owner owns them
    std::set<wxString> m_setIndexes;      // keys OWNER.NAME
    std::set<wxString> m_setTriggers;     // keys OWNER.NAME
    std::map<int, wxString> m_mapClusterColumns;
    std::map<int, wxString> m_mapPartKeyColumns;
    std::map<int, wxString> m_mapSubpartKeyColumns;
};

class Table : public TableBase {
public:
    using TableBase::TableBase;

    const char* GetTypeStr() const override { return "TABLE"; }
    bool IsGrantable() const override { return true; }
    bool IsGenerated() const override { return m_nTableType == 3; }
    int Write(TextOutput& out, const WriteSettings& s) const override;

    int WriteDefinition(TextOutput& out, const WriteSettings& s) const;
    int WriteComments(TextOutput& out, const WriteSettings& s) const;
    int WritePrimaryKeyForIOT(TextOutput& out, const WriteSettings& s) const;
    // The table's primary key, or null; a constraint name without a loaded
    // description lets XNotFound pass.
    const Constraint* FindPrimaryKey() const;

    int m_nPartitionType = PARTITION_NONE;
    int m_nSubpartitionType = PARTITION_NONE;
    int m_nTableType = 0;  // 0 heap, 1 global temporary, 2 index-organized, 3 generated
    int m_nDuration = 0;   // temporary tables: 1 transaction, 2 session
    StorageExt m_IOTOverflow;
    int m_nIOTPctThreshold = 0;
    int m_nIOTIncludeColumn = 0;  // column id, from 1
    wxString m_strBufferPool;
    wxString m_strDegree;
    std::map<int, boost::shared_ptr<TabColumn>> m_mapColumns;  // column id - 1
    std::map<int, boost::shared_ptr<Partition>> m_mapPartitions;
};

class Index : public DbObject, public StorageExt {
public:
    using DbObject::DbObject;

    const char* GetTypeStr() const override { return "INDEX"; }
    bool IsGenerated() const override { return m_bGenerated; }
    bool IsIniTransDefault() const override { return m_nIniTrans == 2; }
    int Write(TextOutput& out, const WriteSettings& s) const override;
    int WriteIndexParams(TextOutput& out, const WriteSettings& s) const;

    wxString m_strTableOwner;
    wxString m_strTableName;
    wxString m_strIndexTypeOwner;
    wxString m_strIndexTypeName;
    wxString m_strParameters;
    int m_nType = 0;  // 0 normal, 1 bitmap, 2 cluster, 3 function-based, 4 IOT top, 5 domain
    bool m_bUnique = false;
    bool m_bTemporary = false;
    bool m_bGenerated = false;
    bool m_bReverse = false;
    bool m_bCompress = false;
    int m_nCompressionPrefixLength = 0;
    wxString m_strDegree;
    std::map<int, wxString> m_mapColumns;  // position - 1
    std::map<int, wxString> m_mapDescend;  // ASC or DESC, position - 1
};

class Constraint : public DbObject {
public:
    using DbObject::DbObject;

    const char* GetTypeStr() const override { return "CONSTRAINT"; }
    bool IsGenerated() const override { return m_bGenerated; }
    int Write(TextOutput& out, const WriteSettings& s) const override;
    int WritePrimaryKeyForIOT(TextOutput& out, const WriteSettings& s) const;
    // The catalog's form of a NOT NULL column constraint.
    bool IsNotNullCheck() const;

    wxString m_strTableName;
    wxString m_strType;  // C, P, U, R or another catalog letter
    wxString m_strROwner;
    wxString m_strRConstraintName;
    wxString m_strDeleteRule;
    wxString m_strStatus;
    wxString m_strSearchCondition;
    std::map<int, wxString> m_mapColumns;  // position - 1
    bool m_bDeferrable = false;
    bool m_bDeferred = false;
    bool m_bGenerated = false;
    bool m_bValidated = false;
};

class Cluster : public DbObject, public StorageExt {
public:
    using DbObject::DbObject;

    const char* GetTypeStr() const override { return "CLUSTER"; }
    bool IsGrantable() const override { return true; }
    bool IsIniTransDefault() const override { return m_nIniTrans == 2; }
    int Write(TextOutput& out, const WriteSettings& s) const override;

    bool m_bIsHash = false;
    wxString m_strSize;
    wxString m_strHashKeys;
    wxString m_strHashExpression;
    bool m_bCache = false;
    wxString m_strDegree;
    std::map<int, boost::shared_ptr<Column>> m_mapColumns;  // catalog column id
    std::set<wxString> m_setIndexes;                        // keys OWNER.NAME
};

class View : public DbObject {
public:
    using DbObject::DbObject;

    const char* GetTypeStr() const override { return "VIEW"; }
    bool IsCode() const override { return true; }
    bool IsGrantable() const override { return true; }
    int Write(TextOutput&, const WriteSettings&) const override { return 0; }
    // The query ends in WITH CHECK OPTION or WITH READ ONLY.
    bool UseWithClause() const;

    wxString m_strText;
    wxString m_strComments;
    std::map<int, boost::shared_ptr<TabColumn>> m_mapColumns;  // column id - 1
    std::set<wxString> m_setTriggers;                           // keys OWNER.NAME
    std::map<int, wxString> m_mapColumnComments;                // column id - 1
};

class Trigger : public DbObject {
public:
    using DbObject::DbObject;

    const char* GetTypeStr() const override { return "TRIGGER"; }
    const char* GetDefExt() const override { return "trg"; }
    bool IsCode() const override { return true; }
    int Write(TextOutput&, const WriteSettings&) const override { return 0; }

    wxString m_strTableOwner;
    wxString m_strTableName;
    wxString m_strTriggerType;
    wxString m_strTriggeringEvent;
    wxString m_strDescription;
    wxString m_strWhenClause;
    wxString m_strReferencingNames;
    wxString m_strTriggerBody;
    wxString m_strStatus;
    wxString m_strActionType;
    wxString m_strBaseObjectType;
};

class Sequence : public DbObject {
public:
    using DbObject::DbObject;

    const char* GetTypeStr() const override { return "SEQUENCE"; }
    bool IsGrantable() const override { return true; }
    int Write(TextOutput& out, const WriteSettings& s) const override;

    // Catalog numbers as text: they run to 28 digits.
    wxString m_strMinValue;
    wxString m_strMaxValue;
    wxString m_strIncrementBy;
    wxString m_strCacheSize;
    wxString m_strLastNumber;
    bool m_bCycleFlag = false;
    bool m_bOrderFlag = false;
};

class Synonym : public DbObject {
public:
    using DbObject::DbObject;

    const char* GetTypeStr() const override { return "SYNONYM"; }
    bool IsLight() const override { return true; }
    int Write(TextOutput&, const WriteSettings&) const override { return 0; }

    wxString m_strRefOwner;
    wxString m_strRefName;
    wxString m_strRefDBLink;  // empty for a local target
};

class DBLink : public DbObject {
public:
    using DbObject::DbObject;

    const char* GetTypeStr() const override { return "DATABASE LINK"; }
    bool IsLight() const override { return true; }
    int Write(TextOutput&, const WriteSettings&) const override { return 0; }

    wxString m_strUser;
    wxString m_strHost;
};

// Stored source of a PL/SQL or Java unit.
class PlsCode : public DbObject {
public:
    using DbObject::DbObject;

    bool IsCode() const override { return true; }
    bool IsGrantable() const override { return true; }
    const char* GetDefExt() const override { return "sql"; }
    int Write(TextOutput& out, const WriteSettings& s) const override;

    wxString m_strType;  // the catalog type text the unit was loaded with
    wxString m_strText;  // the source lines joined in line order
};

class Function : public PlsCode {
public:
    using PlsCode::PlsCode;
    const char* GetTypeStr() const override { return "FUNCTION"; }
    const char* GetDefExt() const override { return "pls"; }
};

class Procedure : public PlsCode {
public:
    using PlsCode::PlsCode;
    const char* GetTypeStr() const override { return "PROCEDURE"; }
    const char* GetDefExt() const override { return "pls"; }
};

class Package : public PlsCode {
public:
    using PlsCode::PlsCode;
    const char* GetTypeStr() const override { return "PACKAGE"; }
    const char* GetDefExt() const override { return "pls"; }
};

class PackageBody : public PlsCode {
public:
    using PlsCode::PlsCode;
    const char* GetTypeStr() const override { return "PACKAGE BODY"; }
    const char* GetDefExt() const override { return "plb"; }
};

class Type : public PlsCode {
public:
    using PlsCode::PlsCode;
    const char* GetTypeStr() const override { return "TYPE"; }
    const char* GetDefExt() const override { return "pls"; }
    // Checks that the source starts "TYPE name AS" (or IS); throws
    // std::exception when it does not. Writes nothing.
    int WriteAsIncopmlete(TextOutput& out, const WriteSettings& s) const;
};

class TypeBody : public PlsCode {
public:
    using PlsCode::PlsCode;
    const char* GetTypeStr() const override { return "TYPE BODY"; }
    const char* GetDefExt() const override { return "plb"; }
};

class JavaSource : public PlsCode {
public:
    using PlsCode::PlsCode;
    const char* GetTypeStr() const override { return "JAVASOURCE"; }
    const char* GetDefExt() const override { return "pls"; }
};

class User : public DbObject {
public:
    using DbObject::DbObject;

    const char* GetTypeStr() const override { return "USER"; }
    int Write(TextOutput&, const WriteSettings&) const override { return 0; }

    wxString m_strDefTablespace;
};

// The Storage part holds the tablespace's name and default storage.
class Tablespace : public DbObject, public Storage {
public:
    using DbObject::DbObject;

    const char* GetTypeStr() const override { return "TABLESPACE"; }
    int Write(TextOutput&, const WriteSettings&) const override { return 0; }
};

// The object privileges granted on one object to one grantee.
class Grant {
public:
    virtual ~Grant() = default;
    virtual int Write(TextOutput& out, const WriteSettings& s) const;

    wxString m_strOwner;
    wxString m_strName;
    wxString m_strGrantee;
    std::set<wxString> m_setPrivileges;
    std::set<wxString> m_setGrantablePrivileges;
    std::map<wxString, std::set<wxString>> m_mapColPrivileges;
    std::map<wxString, std::set<wxString>> m_mapGrantableColPrivileges;
};

// Grant order: by grantee, then object owner, then object name.
bool least(const Grant* a, const Grant* b);
// EnumGrants callback of Grantor::WriteObjectGrants: writes `grant` when it is
// on the object named in `context` (the writer's own record of name, sink and
// settings).
void write_object_grant(const Grant& grant, void* context);

// Constraint order within one type letter: system-named ones first (by check
// condition or columns), then named ones by name.
bool least_constaint(const Constraint* a, const Constraint* b);

class GrantContainer : public DbObject {
public:
    using DbObject::DbObject;

    int Write(TextOutput& out, const WriteSettings& s) const override;

    Grant& CreateGrant(const char* owner, const char* name);
    Grant& LookupGrant(const char* owner, const char* name);
    void DestroyGrant(const char* owner, const char* name);
    // Calls `callback` for every grant, in key order or, when `sorted`, in
    // grant order (ties keep key order).
    void EnumGrants(void (*callback)(const Grant&, void*), void* user, bool sorted) const;

    std::map<wxString, boost::shared_ptr<Grant>> m_mapGrants;  // keyed OWNER.NAME
};

class Grantor : public GrantContainer {
public:
    using GrantContainer::GrantContainer;
    const char* GetTypeStr() const override { return "GRANTOR"; }
    // The grants on the object called `name`, in grant order.
    int WriteObjectGrants(const char* name, TextOutput& out, const WriteSettings& s) const;
};

class Grantee : public GrantContainer {
public:
    using GrantContainer::GrantContainer;
    const char* GetTypeStr() const override { return "GRANTEE"; }
};

}  // namespace OraMetaDict
