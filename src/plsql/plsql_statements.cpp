/*
 * Builds SQL text by plain string work: each function takes its whole input as arguments and keeps
 * nothing between calls. CreateStatement prefixes a page's text with CREATE and, for a unit of
 * another owner, has InsertOwner walk the head token by token with SkipBlanks and WordAt to find
 * where the owner goes. AlterCompileStatement takes its warnings clause from WarningText. The
 * choice numbers 0 to 7 tie WarningText, WarningChoices and the decode in ObjectSettingsSql
 * together, so a change of order in one has to be made in all three.
 */
#include "plsql/plsql_statements.h"

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include "objects/typed_names.h"

using namespace COMMOM;

namespace plsql {

namespace {

// Oracle identifiers may hold $ and #, so EMP is not taken as a whole word inside EMP$LOG.
bool IsWordChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_' || c == '$' || c == '#';
}

// Skips blanks and comments from i on.
size_t SkipBlanks(const wxString& s, size_t i)
{
    // The result can be s.length(), so callers compare it with the length before indexing.
    while (i < s.length()) {
        if (wxIsspace(s[i])) {
            ++i;
        } else if (s[i] == '-' && i + 1 < s.length() && s[i + 1] == '-') {
            // Stops on the newline itself, which the next round skips as a blank.
            while (i < s.length() && s[i] != '\n')
                ++i;
        } else if (s[i] == '/' && i + 1 < s.length() && s[i + 1] == '*') {
            size_t close = s.find("*/", i + 2);
            // An unclosed comment swallows the rest of the text.
            i = close == wxString::npos ? s.length() : close + 2;
        } else {
            break;
        }
    }
    return i;
}

// The word at i (letters, digits, _ $ #), upper-cased; empty when none.
wxString WordAt(const wxString& s, size_t i, size_t& end)
{
    // With no word at i, end stays equal to i; InsertOwner relies on that to detect a missing
    // name.
    end = i;
    while (end < s.length() && IsWordChar(s[end]))
        ++end;
    return s.substr(i, end - i).Upper();
}

}  // namespace

wxString WarningText(int choice)
{
    static const char* const texts[] = {
        "DISABLE:ALL",
        "ENABLE:ALL",
        "ENABLE:SEVERE",
        "ENABLE:PERFORMANCE",
        "ENABLE:INFORMATIONAL",
        "ENABLE:PERFORMANCE,ENABLE:SEVERE",
        "ENABLE:INFORMATIONAL,ENABLE:SEVERE",
        "ENABLE:INFORMATIONAL,ENABLE:PERFORMANCE",
    };
    // The 100 that ObjectSettingsSql yields for an unlisted setting would also end up as
    // DISABLE:ALL here.
    if (choice < 0 || choice > 7)
        choice = 0;
    return texts[choice];
}

wxArrayString WarningChoices()
{
    wxArrayString items;
    for (const char* label : {"Disable", "All", "Severe", "Performance", "Informational", "Severe,Performance",
                              "Severe,Informational", "Performance,Informational"})
        items.Add(wxGetTranslation(label));
    return items;
}

bool NameInFirstLines(const wxString& text, const wxString& name)
{
    if (name.empty())
        return false;
    // The end of the fourth line.
    size_t end = wxString::npos;
    // After four rounds end is the fourth newline. A text with fewer newlines leaves end at npos,
    // and the whole text is searched.
    for (size_t from = 0, line = 0; line < 4; ++line) {
        end = text.find('\n', from);
        if (end == wxString::npos)
            break;
        from = end + 1;
    }
    const wxString head = (end == wxString::npos ? text : text.substr(0, end)).Upper();
    const wxString word = name.Upper();
    // A hit inside a longer word only moves the search one character on: for EMP in "EMPLOYEE EMP"
    // the match at 0 fails on the L after it, and the one at 9 succeeds.
    for (size_t at = head.find(word); at != wxString::npos; at = head.find(word, at + 1)) {
        const bool startOk = at == 0 || !IsWordChar(head[at - 1]);
        const size_t after = at + word.length();
        const bool endOk = after >= head.length() || !IsWordChar(head[after]);
        if (startOk && endOk)
            return true;
    }
    return false;
}

wxString InsertOwner(const wxString& statement, const wxString& owner)
{
    // From here i is the start of the current token and end the position just past it; each step
    // resumes from end, so comments and line breaks between keywords do not matter.
    size_t i = SkipBlanks(statement, 0);
    size_t end = 0;
    wxString word = WordAt(statement, i, end);
    if (word != "CREATE")
        return statement;
    // CREATE [OR REPLACE] [EDITIONABLE | NONEDITIONABLE] unit-keywords name
    i = SkipBlanks(statement, end);
    word = WordAt(statement, i, end);
    if (word == "OR") {
        i = SkipBlanks(statement, end);
        if (WordAt(statement, i, end) != "REPLACE")
            return statement;
        i = SkipBlanks(statement, end);
        word = WordAt(statement, i, end);
    }
    if (word == "EDITIONABLE" || word == "NONEDITIONABLE") {
        i = SkipBlanks(statement, end);
        word = WordAt(statement, i, end);
    }
    if (word == "PACKAGE" || word == "TYPE") {
        size_t next = SkipBlanks(statement, end);
        size_t bodyEnd = 0;
        if (WordAt(statement, next, bodyEnd) == "BODY") {
            // BODY is the keyword when a name follows it; a unit named
            // BODY is followed by what comes after a name.
            const size_t after = SkipBlanks(statement, bodyEnd);
            size_t afterEnd = 0;
            const wxString following = WordAt(statement, after, afterEnd);
            static const char* const clauses[] = {"AS", "IS", "AUTHID", "UNDER", "FORCE", "OID", "SHARING",
                                                  "ACCESSIBLE", "DEFAULT"};
            // In "PACKAGE BODY pkg AS" the word after BODY is PKG, so end moves past BODY and the
            // owner goes before pkg. In "PACKAGE BODY AS" the clause word AS follows, so end stays
            // after PACKAGE and BODY itself is the name. A dot after BODY also leaves it as the
            // name.
            bool named = after < statement.length() && (statement[after] == '"' || !following.empty());
            for (const char* clause : clauses)
                if (following == clause)
                    named = false;
            if (named)
                end = bodyEnd;
        }
    } else if (word != "PROCEDURE" && word != "FUNCTION" && word != "TRIGGER") {
        return statement;
    }
    const size_t nameStart = SkipBlanks(statement, end);
    if (nameStart >= statement.length())
        return statement;
    size_t nameEnd = nameStart;
    if (statement[nameStart] == '"') {
        nameEnd = statement.find('"', nameStart + 1);
        if (nameEnd == wxString::npos)
            return statement;
        ++nameEnd;
    } else {
        // Called only to set nameEnd; the upper-cased word is not needed.
        WordAt(statement, nameStart, nameEnd);
        if (nameEnd == nameStart)
            return statement;
    }
    // Blanks or comments may stand between the owner and its dot, hence the skip before the test.
    if (SkipBlanks(statement, nameEnd) < statement.length() && statement[SkipBlanks(statement, nameEnd)] == '.')
        return statement;
    wxString out = statement;
    // Inserting into a copy keeps the user's spelling, comments and layout as typed.
    out.insert(nameStart, SqlName(owner) + ".");
    return out;
}

wxString CreateStatement(const kxObjectInfo& info, const wxString& text, bool isNew, const wxString& loginUser,
                         bool qualifyJava)
{
    // Java returns early: its name comes from info instead of the text, and isNew has no effect,
    // as the statement always replaces.
    if (info.type == OT_JAVA_SOURCE) {
        const wxString name = qualifyJava ? SqlQualifiedName(info.owner, info.name) : SqlName(info.name);
        return "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED " + name + " AS\n" + text;
    }
    // Plain CREATE makes the server refuse a name already in use, where OR REPLACE would overwrite
    // the existing unit.
    wxString sql = (isNew ? "CREATE " : "CREATE OR REPLACE ") + text;
    // The comparison is case-sensitive. An empty owner or the login user's own leaves the text
    // unqualified.
    if (!info.owner.empty() && info.owner != loginUser)
        sql = InsertOwner(sql, info.owner);
    return sql;
}

wxString AlterCompileStatement(const kxObjectInfo& info, bool debug, int warningChoice, double serverVersion)
{
    wxString kind;
    // Oracle has no ALTER PACKAGE BODY or ALTER TYPE BODY statement; a body is compiled through
    // its package or type.
    switch (info.type) {
    case OT_PACKAGE:
    case OT_PACKAGE_BODY:
        kind = "PACKAGE";
        break;
    case OT_TYPE:
    case OT_TYPE_BODY:
        kind = "TYPE";
        break;
    default:
        kind = ObjectType2String(info.type);
        break;
    }
    wxString sql = "ALTER " + kind + " " + SqlQualifiedName(info.owner, info.name) + " COMPILE ";
    if (debug)
        sql += "DEBUG ";
    // 10.1 gets the clause, exactly 10 does not. Choice 2 gives PLSQL_WARNINGS= 'ENABLE:SEVERE'.
    if (serverVersion > 10)
        sql += "PLSQL_WARNINGS= '" + WarningText(warningChoice) + "'";
    return sql;
}

ObjectType PageType(ObjectType unitType, int page, int pageCount)
{
    // The count matters because a body shown alone on page 0 must keep its body type; only with
    // two pages is page 0 the specification.
    if (page == 0 && pageCount == 2) {
        if (unitType == OT_PACKAGE_BODY)
            return OT_PACKAGE;
        if (unitType == OT_TYPE_BODY)
            return OT_TYPE;
    }
    if (page == 1) {
        if (unitType == OT_PACKAGE)
            return OT_PACKAGE_BODY;
        if (unitType == OT_TYPE)
            return OT_TYPE_BODY;
    }
    return unitType;
}

wxString StatusSql(bool dbaViews)
{
    wxString sql = "SELECT created,last_ddl_time,status FROM sys.all_objects "
                   "WHERE object_name = :name<CHAR[31]> AND OWNER = :owner<CHAR[31]> "
                   "AND object_type = :type<CHAR[19]>";
    // Replace is case-sensitive, so the view name must stay lower-case in the query above.
    if (dbaViews)
        sql.Replace("all_objects", "dba_objects");
    return sql;
}

wxString ObjectSettingsSql(bool dbaViews)
{
    // The decode compares the complete stored string, with the categories in the order
    // INFORMATIONAL, PERFORMANCE, SEVERE; any other text gives 100. CHR(58) is a colon, so the
    // only literal colons in the query are those that start the bind names.
    wxString sql =
        "select decode(plsql_warnings,'DISABLE'||CHR(58)||'ALL',0,'ENABLE'||CHR(58)||'ALL',1\n"
        ",'DISABLE'||CHR(58)||'INFORMATIONAL,DISABLE'||CHR(58)||'PERFORMANCE,ENABLE'||CHR(58)||'SEVERE',2\n"
        ",'DISABLE'||CHR(58)||'INFORMATIONAL,ENABLE'||CHR(58)||'PERFORMANCE,DISABLE'||CHR(58)||'SEVERE',3\n"
        ",'ENABLE'||CHR(58)||'INFORMATIONAL,DISABLE'||CHR(58)||'PERFORMANCE,DISABLE'||CHR(58)||'SEVERE',4\n"
        ",'DISABLE'||CHR(58)||'INFORMATIONAL,ENABLE'||CHR(58)||'PERFORMANCE,ENABLE'||CHR(58)||'SEVERE',5\n"
        ",'ENABLE'||CHR(58)||'INFORMATIONAL,DISABLE'||CHR(58)||'PERFORMANCE,ENABLE'||CHR(58)||'SEVERE',6\n"
        ",'ENABLE'||CHR(58)||'INFORMATIONAL,ENABLE'||CHR(58)||'PERFORMANCE,DISABLE'||CHR(58)||'SEVERE',7\n"
        ", 100) pl_warn from ALL_PLSQL_OBJECT_SETTINGS\n"
        "WHERE OWNER = :a1<CHAR[31]> and NAME = :b1<CHAR[31]>  AND TYPE = :b2<CHAR[13]> ";
    if (dbaViews)
        sql.Replace("ALL_PLSQL_OBJECT_SETTINGS", "DBA_PLSQL_OBJECT_SETTINGS");
    return sql;
}

}  // namespace plsql
