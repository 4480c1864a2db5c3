/*
 * Builds Oracle DDL fragments as plain text from the page descriptions it is given, keeping no
 * state between calls. Names pass through TypedName or SqlName, and lists through KeyList and
 * JoinFilled, which drop blanks. An index-organized object table needs several parts in turn:
 * ObjectTableSql writes the OF clause but leaves out key and identifier, ObjectTableIotSql
 * supplies the identifier text, and IndexOrganizedSql takes such text as its oidClause. Loaded
 * tables get either text to append to an ALTER TABLE or whole ALTER statements.
 */
#include "objects/table_kind_sql.h"

#include "objects/typed_names.h"

namespace {

// Text between single quotes, its quotes doubled.
wxString Literal(const wxString& text)
{
    wxString doubled = text;
    doubled.Replace("'", "''");
    return "'" + doubled + "'";
}

// Blank entries are dropped before quoting, so the rows A, blank, B give two names and one
// separator.
wxString KeyList(const std::vector<wxString>& columns, const wxString& separator = ",")
{
    std::vector<wxString> names;
    for (const wxString& column : columns)
        if (!column.empty())
            names.push_back(SqlName(column));
    return JoinFilled(names, separator);
}

// A name the user typed: a plain identifier as typed (the server folds its
// case, as Oracle does), anything else quoted so it stays one name.
wxString TypedName(const wxString& name)
{
    // The limit of 128 is needed because wxIsalpha also accepts letters outside ASCII. EMP_1 stays
    // as typed, while 1EMP, MY EMP and an empty name go to SqlName.
    bool plain = !name.empty() && wxIsalpha(name[0]) && name[0] < 128;
    for (size_t i = 0; plain && i < name.length(); ++i) {
        const wxUniChar c = name[i];
        plain = c < 128 && (wxIsalnum(c) || c == '_' || c == '$' || c == '#');
    }
    return plain ? name : SqlName(name);
}

// "A,B" as the key list of a clause.
wxString KeyText(const wxString& columns)
{
    std::vector<wxString> names;
    // The escape character 0 turns wxSplit's escaping off, so a backslash stays part of a name.
    // Every comma separates, so no name here may hold one.
    for (const wxString& name : wxSplit(columns, ',', 0))
        names.push_back(name);
    return KeyList(names);
}

// Kinds other than 1 and 2 add no text, so callers can append the result without testing the kind.
wxString OnCommit(int temporaryKind)
{
    if (temporaryKind == 1)
        return " ON COMMIT DELETE ROWS\n";
    if (temporaryKind == 2)
        return " ON COMMIT PRESERVE ROWS\n";
    return wxString();
}

// Takes its text by value because Trim changes the string in place.
wxString TrimmedRight(wxString text)
{
    text.Trim(true);
    return text;
}

}  // namespace

wxString JoinFilled(const std::vector<wxString>& texts, const wxString& separator)
{
    wxString joined;
    for (const wxString& text : texts) {
        if (text.empty())
            continue;
        // Tests the result so far, not the position, so leading blanks leave no stray separator:
        // "", "A", "", "B" with "," gives "A,B".
        if (!joined.empty())
            joined += separator;
        joined += text;
    }
    return joined;
}

// Only the first character may be a sign: -12 passes, 1-2 and 1.5 fail. Callers that need a value
// test for an empty text themselves.
bool IsSignedWholeNumber(const wxString& text)
{
    size_t start = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        start = 1;
    for (size_t i = start; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// The result has no line break at its end; ObjectTableSql adds one, and IndexOrganizedSql puts a
// space after the text it receives.
wxString OidIndexClause(const wxString& name, const wxString& storage)
{
    if (name.empty() && storage.empty())
        return wxString();
    if (name.empty())
        return "OIDINDEX (\n" + storage + ")";
    wxString clause = "OIDINDEX " + TypedName(name);
    if (!storage.empty())
        clause += "(\n" + storage + ")";
    return clause;
}

wxString ObjectTableSql(const ObjectTableInput& in, int temporaryKind)
{
    wxString sql = "OF " + SqlQualifiedName(in.typeOwner, in.typeName) + "\n";
    if (in.systemGenerated) {
        // ON COMMIT has to come before the OBJECT IDENTIFIER clause in Oracle's grammar, and in
        // the primary key form below after the closed property list.
        sql += OnCommit(temporaryKind);
        if (!in.indexOrganized) {
            sql += "OBJECT IDENTIFIER IS SYSTEM GENERATED\n";
            const wxString oid = OidIndexClause(in.indexName, in.indexStorage);
            if (!oid.empty())
                sql += oid + "\n";
        }
        return sql;
    }
    // A heap table declares its key here, as in "CONSTRAINT PK_T PRIMARY KEY (...)". Without a
    // name the server names the constraint. An index-organized table gets its key from
    // IndexOrganizedSql instead.
    if (!in.indexOrganized) {
        sql += "(\n";
        if (!in.indexName.empty())
            sql += "CONSTRAINT " + TypedName(in.indexName);
        sql += " PRIMARY KEY (" + KeyList(in.keyColumns) + ")\n";
        if (!in.indexStorage.empty())
            sql += "USING INDEX\n" + in.indexStorage;
        sql += ")\n";
    }
    sql += OnCommit(temporaryKind);
    if (!in.indexOrganized)
        sql += "OBJECT IDENTIFIER IS PRIMARY KEY\n";
    return sql;
}

// Empty for a heap table because ObjectTableSql has already written its identifier.
wxString ObjectTableIotSql(const ObjectTableInput& in)
{
    if (!in.indexOrganized)
        return wxString();
    if (!in.systemGenerated)
        return "OBJECT IDENTIFIER IS PRIMARY KEY";
    return "OBJECT IDENTIFIER IS SYSTEM GENERATED\n" + OidIndexClause(in.indexName, in.indexStorage);
}

wxString ExternalTableSql(const ExternalTableInput& in)
{
    wxString sql;
    if (in.isNew)
        sql += "ORGANIZATION EXTERNAL (\nTYPE " + in.type + "\n";
    sql += "DEFAULT DIRECTORY " + SqlName(in.directory) + "\n";
    if (in.isNew || in.accessParametersEdited)
        sql += "ACCESS PARAMETERS (\n" + in.accessParameters + ")\n";
    sql += "LOCATION (";
    for (size_t i = 0; i < in.locations.size(); ++i) {
        const ExternalLocation& row = in.locations[i];
        // The default directory needs no prefix: "default" with a.dat gives just 'a.dat', while
        // another directory is written before the file with a colon.
        if (row.directory.Upper() != "DEFAULT")
            sql += (row.directory.empty() ? wxString() : SqlName(row.directory)) + ":";
        sql += Literal(row.file);
        if (i + 1 < in.locations.size())
            sql += ",";
        sql += "\n";
    }
    sql += ")\n";
    // A loaded table never opened the ORGANIZATION EXTERNAL parenthesis, so it must stop before
    // the one that closes it.
    if (!in.isNew)
        return sql;
    sql += ")\n";
    if (in.parallelChanged) {
        if (in.parallel == "Yes")
            sql += "PARALLEL\n";
        else if (in.parallel == "No")
            sql += "NOPARALLEL\n";
        else if (in.parallel != "Default")
            sql += "PARALLEL " + in.parallel + "\n";
    }
    if (in.rejectLimit.Upper() != "DEFAULT")
        sql += "REJECT LIMIT " + in.rejectLimit;
    return sql;
}

wxString RejectLimitSql(const wxString& table, const wxString& limit)
{
    // The catalog's 0 shows as Default: picking Default asks for Oracle's
    // default limit, which is 0.
    const wxString value = limit.Upper() == "DEFAULT" ? wxString("0") : limit;
    // The table name goes in as given, so the caller must already have quoted and qualified it.
    return "ALTER TABLE " + table + " REJECT LIMIT " + value;
}

wxString IndexOrganizedSql(const IndexOrganizedInput& in, const wxString& oidClause)
{
    if (!in.isNew)
        return wxString();
    wxString sql;
    // A trailing blank would make TypedName quote an otherwise plain name, and a name of blanks
    // only counts as none.
    const wxString name = TrimmedRight(in.indexName);
    // Without an identifier clause the caller's column list is still open, so the key continues it
    // with a comma. With one, the key opens a property list of its own. In both cases the doubled
    // parenthesis after the key columns closes the key and then that list.
    if (oidClause.empty())
        sql += name.empty() ? wxString(",") : ",CONSTRAINT " + TypedName(name) + "\n";
    else
        sql += name.empty() ? wxString("(") : "(CONSTRAINT " + TypedName(name) + "\n";
    sql += "PRIMARY KEY (" + KeyList(in.keyColumns) + "))\n";
    if (!oidClause.empty())
        sql += oidClause + " ";
    sql += "ORGANIZATION INDEX\n";
    // The test for an empty text is needed because IsSignedWholeNumber accepts one.
    if (in.pctThresholdEdited && in.pctThreshold != "Default" && !in.pctThreshold.empty() &&
        IsSignedWholeNumber(in.pctThreshold))
        sql += "PCTTHRESHOLD " + in.pctThreshold + "\n";
    if (in.compress == "No")
        sql += "NOCOMPRESS\n";
    else if (in.compress == "Yes")
        sql += "COMPRESS\n";
    sql += in.storageSql;
    if (in.overflow) {
        if (!in.overflowColumn.empty())
            sql += "INCLUDING " + SqlName(in.overflowColumn) + " ";
        sql += "OVERFLOW\n";
        if (in.hasOverflowStorage)
            sql += in.overflowStorage;
    }
    return sql;
}

wxArrayString IndexOrganizedAlters(const IndexOrganizedInput& in)
{
    wxArrayString list;
    const wxString head = "ALTER TABLE " + SqlQualifiedName(in.owner, in.table) + " ";
    if (in.pctThresholdEdited && in.pctThreshold != "Default" && !in.pctThreshold.empty() &&
        IsSignedWholeNumber(in.pctThreshold))
        list.Add(head + "PCTTHRESHOLD " + in.pctThreshold + "\n");
    // Comes before the INCLUDING statement so that, run in list order, the overflow segment exists
    // when the split column is set.
    if (in.overflowClicked && in.overflow)
        list.Add(head + " ADD OVERFLOW\n" + (in.hasOverflowStorage ? in.overflowStorage : wxString()));
    if (in.columnChosen && in.overflow && !in.overflowColumn.empty())
        list.Add(head + " INCLUDING " + SqlName(in.overflowColumn));
    return list;
}

wxString TableClusterSql(const wxString& owner, const wxString& cluster,
                         const std::vector<wxString>& tableColumns)
{
    wxString columns;
    // Columns pair with the cluster's key by position, so order matters; a blank entry keeps its
    // comma, unlike in KeyList.
    for (size_t i = 0; i < tableColumns.size(); ++i)
        columns += (i ? ",\n" : "") +
                   (tableColumns[i].empty() ? wxString() : SqlName(tableColumns[i]));
    return "CLUSTER " + SqlQualifiedName(owner, cluster) + "(" + columns + ")\n";
}

wxString PartitionItemSql(const PartitionSpec& item, bool subpartition)
{
    // The bound follows the item's own method, not the table's, so a range partition of a
    // composite table must carry 1 itself. P1 with 100 gives "PARTITION P1" and "VALUES LESS THAN
    // (100)". Values are inserted unchanged, so text bounds must arrive quoted.
    wxString sql = (subpartition ? "SUBPARTITION " : "PARTITION ") + TypedName(item.name) + "\n";
    if (item.method == 1)
        sql += "VALUES LESS THAN (" + item.values + ")\n";
    else if (item.method == 4)
        sql += "VALUES(" + item.values + ")\n";
    return sql + item.storage;
}

wxString PartitionBySql(const PartitionByInput& in)
{
    wxString sql;
    switch (in.method) {
    case 1:
        sql = "PARTITION BY RANGE (" + KeyText(in.columns) + ")\n";
        break;
    case 2:
        sql = "PARTITION BY HASH (" + KeyText(in.columns) + ")\n";
        break;
    case 4:
        sql = "PARTITION BY LIST (" + KeyText(in.columns) + ")\n";
        break;
    case 3:
        sql = "PARTITION BY RANGE (" + KeyText(in.columns) + ")\n";
        sql += (in.subpartitionList ? "SUBPARTITION BY LIST (" : "SUBPARTITION BY HASH (") +
               KeyText(in.subColumns) + ")\n";
        break;
    default:
        return wxString();
    }
    wxString list;
    for (const PartitionSpec& partition : in.partitions) {
        list += PartitionItemSql(partition, false);
        if (in.method == 3 && !partition.subpartitions.empty()) {
            std::vector<wxString> subs;
            for (const PartitionSpec& sub : partition.subpartitions)
                subs.push_back(TrimmedRight(PartitionItemSql(sub, true)));
            list += "(" + JoinFilled(subs, ",\n") + ")\n";
        }
        list += ",\n";
    }
    // Each partition ended with a comma and a line break. Trim takes off the last break and
    // RemoveLast the comma; the check keeps RemoveLast off an empty list.
    list.Trim(true);
    if (!list.empty())
        list.RemoveLast();
    return sql + "(" + list + ")";
}
