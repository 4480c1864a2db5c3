// Loads stored source, views, triggers, sequences, synonyms and database links.
#include <boost/make_shared.hpp>

#include <cstring>

#include "db/connection.h"
#include "metadict/loader.h"
#include "metadict/loader_support.h"

namespace OraMetaDict {

using namespace loader_detail;

// Reads catalog rows for one named object into a dictionary description, replacing the one kept
// before. Each loader binds owner and name, lets SwitchViews adapt the view names, and reads the
// values strictly in the order of the select list, so a query and its reading code must be changed
// together. Stored source is collected in full before the dictionary is touched, views take a
// second query for their columns, and triggers are also noted on their table or view. Sequences,
// synonyms and database links share one template. Database errors are reported, not passed on.
const wxString SQLPLSQLCode =
    "SELECT /*+RULE*/ text FROM sys.all_source WHERE owner = :owner<CHAR[31]> AND name = "
    ":name<CHAR[31]> AND type = :type<CHAR[13]> ORDER BY line";
// Here :name comes before :owner, and LoadViews binds its values in that same order, unlike the
// other queries.
const wxString SQLView =
    "SELECT /*+RULE*/ v1.owner,v1.view_name,v1.text,v2.comments FROM sys.all_views v1, "
    "sys.all_tab_comments v2 WHERE v1.view_name = :name<CHAR[31]> AND v1.owner = "
    ":owner<CHAR[31]> AND v1.owner = v2.owner AND v1.view_name = v2.table_name";
// The join with all_views limits the result to views, since all_tab_columns lists the columns of
// tables as well.
const wxString SQLViewColumn =
    "SELECT /*+RULE*/ v1.owner,v1.table_name,v1.column_name,v1.column_id,v1.data_type,"
    "v1.data_precision,v1.data_scale,v1.data_length,v1.nullable,v2.comments FROM "
    "sys.all_tab_columns v1, sys.all_col_comments v2, sys.all_views v3 WHERE v1.owner = "
    ":owner<CHAR[31]> AND v1.table_name = :name<CHAR[31]> AND v1.owner = v2.owner AND "
    "v1.table_name = v2.table_name AND v1.column_name = v2.column_name AND v1.owner = v3.owner AND "
    "v1.table_name = v3.view_name";
const wxString SQLTrigger =
    "SELECT /*+RULE*/ owner,trigger_name,table_owner,table_name,referencing_names,when_clause,"
    "description,trigger_body,status,ACTION_TYPE, TRIGGER_TYPE,TRIGGERING_EVENT, BASE_OBJECT_TYPE "
    "FROM sys.all_triggers WHERE OWNER = :owner<CHAR[31>  and trigger_name= :name<CHAR[31> ";
// Selects the same thirteen columns in the same order as SQLTrigger, so that one loop can read the
// rows of either query.
const wxString SQLTriggerByTable =
    "SELECT /*+RULE*/ owner,trigger_name,table_owner,table_name,referencing_names,when_clause,"
    "description,trigger_body,status,ACTION_TYPE,TRIGGER_TYPE,TRIGGERING_EVENT, BASE_OBJECT_TYPE "
    "FROM sys.all_triggers WHERE TABLE_OWNER = :owner<CHAR[31>  and TABLE_name= :name<CHAR[31> ";
const wxString SQLSequence =
    "SELECT  sequence_owner,sequence_name,min_value,max_value,increment_by,cycle_flag,order_flag,"
    "cache_size,last_number FROM sys.all_sequences WHERE sequence_owner = :owner<CHAR[31]> AND "
    "sequence_name = :name<CHAR[31]>";
const wxString SQLSynonym =
    "SELECT /*+RULE*/ owner,synonym_name,table_owner,table_name,db_link FROM sys.all_synonyms "
    "WHERE owner = :owner<CHAR[31]>  AND synonym_name = :name<CHAR[31]>";
const wxString SQLDBLink =
    "SELECT /*+RULE*/ owner,db_link,username,host FROM  SYS.all_db_links WHERE owner = "
    ":own<CHAR[31]> and db_link = :name<CHAR[129]>";

namespace {

// The description of the kind a stored-unit type text names, made fresh;
// null for a text of no such kind.
PlsCode* CreateCode(Dictionary& d, const char* owner, const char* name, const char* type)
{
// Each use compares the whole text, so PACKAGE does not match PACKAGE BODY. On a match the old
// description is destroyed first, because creating over an existing key is an error, and the
// function returns at once with the new one.
#define VZ_CODE_KIND(text, X)                                                                    \
    if (std::strcmp(type, text) == 0) {                                                          \
        DestroyQuietly([&] { d.Destroy##X(owner, name); });                                      \
        return &d.Create##X(owner, name);                                                        \
    }
    VZ_CODE_KIND("JAVA SOURCE", JavaSource)
    VZ_CODE_KIND("FUNCTION", Function)
    VZ_CODE_KIND("PROCEDURE", Procedure)
    VZ_CODE_KIND("PACKAGE", Package)
    VZ_CODE_KIND("PACKAGE BODY", PackageBody)
    VZ_CODE_KIND("TYPE", Type)
    VZ_CODE_KIND("TYPE BODY", TypeBody)
#undef VZ_CODE_KIND
    return nullptr;
}

}  // namespace

// The type text serves twice: as a bind value for the query and as the choice of dictionary kind.
// With skip set nothing is read at all.
void Loader::loadPlsCodes(const char* owner, const char* name, const char* typeText, bool skip)
{
    if (skip)
        return;
    wxString text;
    bool any = false;
    try {
        kxValueList binds = loader_detail::Binds({owner, name, typeText});
        const wxString sql = SwitchViews(m_Connection, SQLPLSQLCode, {{"all_source", "dba_source"}});
        kxQuery q(&m_Connection, sql, binds);
        while (!q.eof()) {
            // Rows arrive ordered by line and are joined without a separator, so line breaks are
            // just those held in the rows themselves.
            text += Text(q);
            any = true;
        }
    } catch (const kxConnection::exception& e) {
        ReportError(m_Connection, e);
        // Leaving here keeps the earlier description intact instead of replacing it with half a
        // source text.
        return;
    }
    // No rows means the catalog shows no such source; the dictionary is then left as it was. The
    // flag is separate from the text, because a unit could have rows whose text is empty.
    if (!any)
        return;
    if (PlsCode* code = CreateCode(m_Dictionary, owner, name, typeText)) {
        code->m_strOwner = wxString::FromUTF8(owner);
        code->m_strName = wxString::FromUTF8(name);
        code->m_strType = wxString::FromUTF8(typeText);
        code->m_strText = text;
    }
}

void Loader::LoadViews(const char* owner, const char* name, bool)
{
    try {
        // Destroyed before the query runs, so a view that is no longer in the catalog also
        // disappears from the dictionary.
        DestroyQuietly([&] { m_Dictionary.DestroyView(owner, name); });
        kxValueList binds = loader_detail::Binds({name, owner});
        const wxString sql = SwitchViews(m_Connection, SQLView,
                                         {{"sys.all_views", "sys.dba_views"},
                                          {"sys.all_tab_comments", "sys.dba_tab_comments"}});
        kxQuery q(&m_Connection, sql, binds);
        while (!q.eof()) {
            View& v = m_Dictionary.CreateView(owner, name);
            v.m_strOwner = Text(q);
            v.m_strName = Text(q);
            v.m_strText = Text(q);
            v.m_strComments = Text(q);
        }
    } catch (const kxConnection::exception& e) {
        ReportError(m_Connection, e);
    }
    try {
        kxValueList binds = loader_detail::Binds({owner, name});
        const wxString sql = SwitchViews(m_Connection, SQLViewColumn,
                                         {{"sys.all_tab_columns", "sys.dba_tab_columns"},
                                          {"sys.all_col_comments", "sys.dba_col_comments"},
                                          {"sys.all_views", "sys.dba_views"}});
        // The columns need a view to go into. If the first query found no row or failed before
        // creating the view, the lookup throws and the method ends without running the second
        // query.
        View* view = nullptr;
        try {
            view = &m_Dictionary.LookupView(owner, name);
        } catch (const XNotFound&) {
            return;
        }
        kxQuery q(&m_Connection, sql, binds);
        while (!q.eof()) {
            // Both values must be read although they are not used, or the following reads would
            // each take the wrong column.
            q.readValue();  // owner
            q.readValue();  // view name
            auto column = boost::make_shared<TabColumn>();
            column->m_strColumnName = Text(q);
            // Column ids start at 1 in the catalog and keys at 0 in the map, so column_id 1 is
            // stored under key 0. The comment goes into a second map under the same key.
            const int key = Int(q) - 1;
            column->m_strDataType = Text(q);
            column->m_nDataPrecision = Int(q);
            column->m_nDataScale = Int(q);
            column->m_nDataLength = Int(q);
            column->m_bNullable = Is(q, wxS("Y"));
            column->m_strComments = Text(q);
            view->m_mapColumns[key] = column;
            view->m_mapColumnComments[key] = column->m_strComments;
        }
    } catch (const kxConnection::exception& e) {
        ReportError(m_Connection, e);
    }
}

void Loader::LoadTriggers(const char* owner, const char* name, bool byTable, bool)
{
    try {
        // When loading by trigger name, the old description goes before the query, so a trigger
        // that no longer exists does not linger.
        if (!byTable)
            DestroyQuietly([&] { m_Dictionary.DestroyTrigger(owner, name); });
        kxValueList binds = loader_detail::Binds({owner, name});
        const wxString sql = SwitchViews(m_Connection, byTable ? SQLTriggerByTable : SQLTrigger,
                                         {{"sys.all_triggers", "sys.dba_triggers"}});
        kxQuery q(&m_Connection, sql, binds);
        while (!q.eof()) {
            DestroyQuietly([&] { m_Dictionary.DestroyTrigger(owner, name); });
            Trigger& t = m_Dictionary.CreateTrigger(owner, name);
            t.m_strOwner = Text(q);
            t.m_strName = Text(q);
            t.m_strTableOwner = Text(q);
            t.m_strTableName = Text(q);
            t.m_strReferencingNames = Text(q);
            t.m_strWhenClause = Text(q);
            t.m_strDescription = Text(q);
            t.m_strTriggerBody = Text(q);
            t.m_strStatus = Text(q);
            t.m_strActionType = Text(q);
            t.m_strTriggerType = Text(q);
            t.m_strTriggeringEvent = Text(q);
            t.m_strBaseObjectType = Text(q);
            // The key is built from the row's own values, as in HR.TRG_A, and not from the
            // arguments, which name the table when loading by table.
            const wxString key = t.m_strOwner + wxS(".") + t.m_strName;
            // The converted names are held in variables because both lookups below use them.
            const wxScopedCharBuffer baseOwner = t.m_strTableOwner.utf8_str();
            const wxScopedCharBuffer baseName = t.m_strTableName.utf8_str();
            try {
                // The base is tried as a table first and then as a view, since INSTEAD OF triggers
                // belong to views. When neither is in the dictionary the link is dropped without a
                // message, so the table or view has to be loaded before its triggers.
                m_Dictionary.LookupTable(baseOwner, baseName).m_setTriggers.insert(key);
            } catch (const XNotFound&) {
                try {
                    m_Dictionary.LookupView(baseOwner, baseName).m_setTriggers.insert(key);
                } catch (const XNotFound&) {
                }
            }
        }
    } catch (const kxConnection::exception& e) {
        ReportError(m_Connection, e);
    }
}

namespace {

// One kind's query by owner and name: each row replaces the description kept
// under the arguments with a fresh one that `fill` reads the row into.
template <class X>
void LoadRows(kxConnection& session, Dictionary& d, const wxString& text, ViewPair pair,
              const char* owner, const char* name,
              void (Dictionary::*destroy)(const char*, const char*),
              X& (Dictionary::*create)(const char*, const char*), void (*fill)(kxQuery&, X&))
{
    try {
        kxValueList binds = loader_detail::Binds({owner, name});
        kxQuery q(&session, SwitchViews(session, text, {pair}), binds);
        while (!q.eof()) {
            DestroyQuietly([&] { (d.*destroy)(owner, name); });
            // The entry is created before its values are read, so an error in the middle of a row
            // leaves a partly filled description behind.
            fill(q, (d.*create)(owner, name));
        }
    } catch (const kxConnection::exception& e) {
        ReportError(session, e);
    }
}

// Limits, step, cache size and last number stay text: an Oracle sequence can reach 28 digits, more
// than a 64-bit integer holds.
void FillSequence(kxQuery& q, Sequence& s)
{
    s.m_strOwner = Text(q);
    s.m_strName = Text(q);
    s.m_strMinValue = Text(q);
    s.m_strMaxValue = Text(q);
    s.m_strIncrementBy = Text(q);
    s.m_bCycleFlag = Is(q, wxS("Y"));
    s.m_bOrderFlag = Is(q, wxS("Y"));
    s.m_strCacheSize = Text(q);
    s.m_strLastNumber = Text(q);
}

// The third and fourth values name the object the synonym points to, and the last the database
// link it is reached through.
void FillSynonym(kxQuery& q, Synonym& s)
{
    s.m_strOwner = Text(q);
    s.m_strName = Text(q);
    s.m_strRefOwner = Text(q);
    s.m_strRefName = Text(q);
    s.m_strRefDBLink = Text(q);
}

void FillDBLink(kxQuery& q, DBLink& l)
{
    l.m_strOwner = Text(q);
    l.m_strName = Text(q);
    l.m_strUser = Text(q);
    l.m_strHost = Text(q);
}

}  // namespace

void Loader::LoadSequences(const char* owner, const char* name, bool)
{
    LoadRows(m_Connection, m_Dictionary, SQLSequence, {"sys.all_sequences", "sys.dba_sequences"},
             owner, name, &Dictionary::DestroySequence, &Dictionary::CreateSequence, FillSequence);
}

void Loader::LoadSynonyms(const char* owner, const char* name, bool)
{
    LoadRows(m_Connection, m_Dictionary, SQLSynonym, {"sys.all_synonyms", "sys.dba_synonyms"},
             owner, name, &Dictionary::DestroySynonym, &Dictionary::CreateSynonym, FillSynonym);
}

void Loader::LoadDBLinks(const char* owner, const char* name, bool)
{
    // The view pair repeats the spelling used in the query, with SYS in capitals.
    LoadRows(m_Connection, m_Dictionary, SQLDBLink, {"SYS.all_db_links", "SYS.dba_db_links"},
             owner, name, &Dictionary::DestroyDBLink, &Dictionary::CreateDBLink, FillDBLink);
}

}  // namespace OraMetaDict
