#pragma once
// One statement run on a session, with its values bound to the typed
// placeholders of its text; a query's rows are then read as a stream.
#include <wx/string.h>
#include <wx/thread.h>

#include <deque>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/value.h"
#include "ocilib/ocilib.h"

typedef std::vector<kxWValue> kxValueList;
// Texts bound by the name of their bind variable (without the colon, any
// case), for statements that a user typed with plain ":name" variables.
typedef std::vector<std::pair<wxString, wxString>> kxNamedTexts;

class kxQuery {
public:
    // One column, or one attribute of an object type.
    struct queryDescribe {
        unsigned int m_type = 0;          // OCI_CDT_*
        unsigned int m_subType = 0;       // LOB, LONG, file or timestamp kind
        unsigned int m_typeInfoType = 0;  // objects, references, collections: OCI_TIF_*
        wxString m_typeName;              // objects, references, collections: their type
        wxString m_colName;
        wxString m_sqlTypeName;           // as the server names it: "NUMBER", "VARCHAR2", ...
        bool m_numeric = false;
        // The column's type as a placeholder type: "int", "double", "char[31]", ...
        wxString m_placeholderType;
        int m_size = 0;
        int m_precision = 0;  // numbers: digits declared, 0 when none
        int m_scale = 0;
        std::vector<queryDescribe> m_children;
    };

    kxQuery(kxConnection* connection, const wxString& sql, kxValueList& values, int fetchSize);
    kxQuery(kxConnection* connection, const wxString& sql, kxValueList& values);
    kxQuery(kxConnection* connection, const wxString& sql, const kxValueList& values);
    kxQuery(kxConnection* connection, const wxString& sql);
    // Runs `sql` exactly as written, each text bound to its ":name"; an
    // empty text binds NULL, as Oracle treats the empty string.
    kxQuery(kxConnection* connection, const wxString& sql, const kxNamedTexts& binds,
            int fetchSize);
    // The text as UTF-8 bytes.
    kxQuery(kxConnection& connection, const char* sql, kxValueList& values);
    kxQuery(kxConnection* connection, const char* sql, kxValueList& values);
    // Takes over a statement that has run and yields rows (a REF CURSOR).
    kxQuery(kxConnection* connection, OCI_Statement* statement);
    virtual ~kxQuery();

    kxQuery(const kxQuery&) = delete;
    kxQuery& operator=(const kxQuery&) = delete;

    // Moves to the next row; true when there is none. A failed fetch throws.
    bool eof();
    kxWValue readValue();
    kxWValue* readValue1();
    kxWValue* readObjValue(OCI_Object* object, const queryDescribe& description);
    kxWValue* readElemValue(OCI_Elem* element, const queryDescribe& description);

    int columns() const { return m_columns; }
    std::vector<queryDescribe> describe();
    unsigned int rowsProcessed();

    static wxString OtlSqlToOciSQL(const wxString& sql);

    kxConnection* GetConnection() const { return m_connection; }
    const wxString& GetSql() const { return m_sql; }
    // The texts bound by name when the query ran (empty for other queries):
    // running it again needs them again.
    const kxNamedTexts& GetNamedBinds() const { return m_namedBinds; }
    unsigned int GetStatementType() const { return m_type; }
    bool HasOut() const { return m_hasOut; }

    int m_column = 0;
    bool m_editable = false;
    bool m_atEnd = false;
    bool m_prefetched = false;
    wxString m_sql;
    kxConnection* m_connection = nullptr;
    OCI_Statement* m_statement = nullptr;
    OCI_Resultset* m_resultset = nullptr;
    std::vector<queryDescribe> m_describe;
    int m_columns = 0;
    unsigned int m_type = 0;
    int m_longIndex = -1;
    bool m_hasOut = false;
    int m_fetchSize = 500;

private:
    void Create(const wxString& sql, kxValueList& values);
    void bindParms(const wxString& sql, kxValueList& values);
    void bindNamedTexts(const kxNamedTexts& binds);
    void writeLong(kxValueList& values);
    void _describe();
    void DescribeColumns(OCI_Column* column, queryDescribe& description);
    void check_err_post(bool ok);
    void FreeStatement();

    // The connection frees its client handles while queries on it may live
    // on (a result grid outlives a disconnect): it detaches them first. The
    // lock guards every query's statement against the session's release.
    friend class kxConnection;
    static wxMutex& HandlesLock();
    // With HandlesLock held: frees the statements of the live queries of
    // `connection` (of every session when null); a query that held one then
    // raises "Not connected". `forget` also clears their session pointer.
    static void DetachAll(const kxConnection* connection, bool forget);
    void ReleaseStatement();
    void Unregister();

    // Texts bound for char placeholders; they must outlive the execution.
    std::deque<std::wstring> m_boundTexts;
    unsigned int m_rowsFetched = 0;
    bool m_detached = false;
    // Only while the named-text constructor runs.
    const kxNamedTexts* m_namedTexts = nullptr;
    kxNamedTexts m_namedBinds;
};
