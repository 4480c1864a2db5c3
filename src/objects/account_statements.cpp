/*
 * Builds the SQL and PL/SQL text for users, quotas, database links, sequences, synonyms,
 * directories, libraries and queues from plain values. Nothing is executed here; the functions
 * return text, and an empty string or list means there is nothing to run. The input checks,
 * PasswordProblem, BadQuotaRow and BadQueueNumber, are separate and the statement builders do not
 * call them, so they belong before the building.
 */
#include "objects/account_statements.h"

#include "objects/storage_panel.h"

#include <wx/intl.h>

// With session user APP, table T of HR becomes HR.T, while APP's own T stays T. An empty owner
// also gives the bare name. The comparison is case-sensitive.
wxString QualifiedName(const wxString& owner, const wxString& name, const wxString& sessionUser)
{
    return owner != sessionUser && !owner.empty() ? owner + "." + name : name;
}

// Makes text fit between single quotes but does not add the outer ones; the callers do.
wxString QuoteDoubled(const wxString& text)
{
    wxString out = text;
    out.Replace("'", "''");
    return out;
}

// Returns the message to show, or an empty string for a usable password. A double quote is refused
// because the password is written between double quotes.
wxString PasswordProblem(const wxString& password)
{
    if (password.empty())
        return wxGetTranslation("The password is empty.");
    if (password.Contains("\""))
        return wxGetTranslation("A password cannot contain a double quote (\").");
    return wxString();
}

// Gives an empty string rather than a quoted one when PasswordProblem objects.
wxString QuotedPassword(const wxString& password)
{
    return PasswordProblem(password).empty() ? "\"" + password + "\"" : wxString();
}

// An empty text is valid because it stands for unlimited, as in IsUnlimited below.
bool IsQuotaText(const wxString& text)
{
    return text.empty() || text.Upper() == "UNLIMITED" || IsWholeNumber(text);
}

namespace {

// The password clause: the password quoted, or nothing after BY in the
// recovery copy.
wxString IdentifiedBy(const wxString& password, bool mask)
{
    return "IDENTIFIED BY " + (mask ? wxString() : "\"" + password + "\"");
}

}  // namespace

// The order matters: CREATE USER comes first because the later statements name the user, and the
// default roles follow the grants because a role must be granted before it can be a default one.
wxArrayString UserStatements(const UserChanges& u, const wxString& quotaStatement)
{
    wxString options;
    if (u.identifyChanged || u.passwordEdited) {
        switch (u.identify) {
        case UserChanges::Password:
            // While the field still shows its placeholder there is no real password to write, so
            // switching to this method without typing one adds no clause.
            if (!u.placeholderShown || u.passwordEdited)
                options += IdentifiedBy(u.password, u.maskPassword) + "\n";
            break;
        case UserChanges::Externally:
            options = "IDENTIFIED EXTERNALLY\n";
            break;
        case UserChanges::Globally:
            options += "IDENTIFIED GLOBALLY AS '" + QuoteDoubled(u.globalName) + "'\n";
            break;
        }
    }
    if (u.defaultTsChanged)
        options += "DEFAULT TABLESPACE " + u.defaultTablespace + "\n";
    if (u.tempTsChanged)
        options += "TEMPORARY TABLESPACE " + u.tempTablespace + "\n";
    if (u.profileChanged)
        options += "PROFILE " + u.profile + "\n";
    if (u.lockChanged)
        options += wxString("ACCOUNT ") + (u.locked ? "LOCK\n" : "UNLOCK\n");
    if (u.expire)
        options += "PASSWORD EXPIRE\n";
    wxArrayString out;
    // With no option collected there is no statement, as ALTER USER needs at least one clause.
    if (!options.empty())
        out.Add(wxString::Format(u.isNew ? "CREATE USER %s %s" : "ALTER USER %s %s", u.name, options));
    for (const wxString& p : u.privsToRevoke)
        out.Add(wxString::Format("REVOKE %s FROM %s", p, u.name));
    for (const wxString& p : u.privsToGrant)
        out.Add(wxString::Format("GRANT %s TO %s", p, u.name));
    for (const wxString& r : u.rolesToRevoke)
        out.Add(wxString::Format("REVOKE %s FROM %s", r, u.name));
    for (const wxString& r : u.rolesToGrant)
        out.Add(wxString::Format("GRANT %s TO %s", r, u.name));
    // Granting or revoking a role also restates the default roles in full. With A and B unticked
    // the text ends in DEFAULT ROLE ALL EXCEPT A,B; the 0 passed to wxJoin turns off its escaping.
    if (!u.rolesToRevoke.empty() || !u.rolesToGrant.empty() || u.defaultRolesChanged) {
        wxString roles = wxString::Format("ALTER USER %s DEFAULT ROLE ALL", u.name);
        if (!u.untickedRoles.empty())
            roles += " EXCEPT " + wxJoin(u.untickedRoles, ',', 0);
        out.Add(roles);
    }
    if (!quotaStatement.empty())
        out.Add(quotaStatement);
    return out;
}

namespace {

bool IsUnlimited(const wxString& quota)
{
    return quota.empty() || quota.Upper() == "UNLIMITED";
}

}  // namespace

// Compares the recorded quotas with the grid and writes a clause only for a difference. A recorded
// 100 with 200 in the grid gives QUOTA 200K; a recorded 100 with an empty cell gives QUOTA
// UNLIMITED.
wxString UserQuotaStatement(const wxString& user, const std::vector<RecordedQuota>& recorded,
                            const std::vector<QuotaRow>& rows, const wxArrayString& loaded)
{
    wxString clauses;
    wxArrayString remembered;
    for (const RecordedQuota& r : recorded) {
        remembered.Add(r.tablespace);
        bool inGrid = false;
        for (const QuotaRow& row : rows) {
            if (row.tablespace != r.tablespace)
                continue;
            inGrid = true;
            // The records hold unlimited as -1, so the cell is brought to that form before the
            // comparison, which is by text.
            const wxString q = IsUnlimited(row.quota) ? wxString("-1") : row.quota;
            if (q != r.kilobytes)
                clauses += "QUOTA " + (q == "-1" ? wxString("UNLIMITED ") : q + "K ") + "ON " + r.tablespace + "\n";
            break;
        }
        // A recorded quota whose row is gone is set to 0K, but only for a tablespace in the loaded
        // list; one outside that list is left untouched.
        if (!inGrid && loaded.Index(r.tablespace) != wxNOT_FOUND)
            clauses += "QUOTA 0K ON " + r.tablespace + "\n";
    }
    // Second pass, for rows without a record: there is nothing to compare with, so the clause is
    // written even for an empty cell, as UNLIMITED.
    for (const QuotaRow& row : rows) {
        if (remembered.Index(row.tablespace) != wxNOT_FOUND)
            continue;
        clauses += "QUOTA " + (IsUnlimited(row.quota) ? wxString("UNLIMITED") : row.quota + "K") + " ON " +
                   row.tablespace + "\n";
    }
    // An empty result tells UserStatements to add no quota statement.
    return clauses.empty() ? wxString() : "ALTER USER " + user + "\n" + clauses;
}

// Index of the first bad row, counted from 0, or -1 when the rows are all valid.
int BadQuotaRow(const std::vector<QuotaRow>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (!IsQuotaText(rows[i].quota))
            return static_cast<int>(i);
    return -1;
}

wxString DbLinkStatement(const DbLinkSpec& l)
{
    wxString sql = "CREATE ";
    if (l.shared)
        sql += "SHARED ";
    if (l.isPublic)
        sql += "PUBLIC ";
    sql += wxString::Format("DATABASE LINK %s\n", l.name);
    // CURRENT_USER rules out named credentials, so user, password and authentication are ignored
    // even if filled in.
    if (l.currentUser) {
        sql += "CONNECT TO CURRENT_USER\n";
    } else {
        if (!l.user.empty())
            sql += "CONNECT TO " + l.user + " " + IdentifiedBy(l.password, l.maskPassword) + "\n";
        if (!l.authUser.empty())
            sql += "AUTHENTICATED BY " + l.authUser + " " + IdentifiedBy(l.authPassword, l.maskPassword) + "\n";
    }
    if (!l.connectTo.empty())
        sql += "USING '" + QuoteDoubled(l.connectTo) + "'";
    return sql;
}

namespace {

// An integer: an optional sign, then digits.
bool IsInteger(const wxString& text)
{
    wxString digits = text;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+'))
        digits = digits.Mid(1);
    return IsWholeNumber(digits);
}

}  // namespace

// Start, increment, limits and cache are written as typed and, apart from the cache of a new
// sequence, only if edited. The cycle and order options are stated in both forms of the statement.
wxString SequenceStatement(const SequenceSpec& q)
{
    wxString sql = wxString::Format(q.isNew ? "CREATE SEQUENCE %s " : "ALTER SEQUENCE %s ", q.name);
    if (q.startEdited)
        sql += "START WITH " + q.start + " ";
    if (q.incrementEdited)
        sql += "INCREMENT BY " + q.increment + " ";
    if (q.minEdited)
        sql += "MINVALUE " + q.minValue + " ";
    if (q.maxEdited)
        sql += "MAXVALUE " + q.maxValue + " ";
    // Oracle takes no cache below 2, so 20 gives CACHE 20, while 1, 0, -5 or a non-number gives
    // NOCACHE. An empty field writes neither. A number of 20 digits overflows ToLongLong and is
    // recognised by its length instead.
    if (q.cacheEdited) {
        long long value = 0;
        if (q.cache.empty())
            ;
        else if (IsInteger(q.cache) && q.cache.ToLongLong(&value) && value > 1)
            sql += "CACHE " + q.cache + " ";
        else if (IsInteger(q.cache) && q.cache.length() > 18 && q.cache[0] != '-')
            sql += "CACHE " + q.cache + " ";  // above what a long long holds, so above 1
        else
            sql += "NOCACHE ";
    } else if (q.isNew) {
        // Stated for a new sequence because Oracle would otherwise cache by default; an ALTER with
        // an untouched cache leaves the setting alone.
        sql += "NOCACHE ";
    }
    sql += q.cycle ? "CYCLE " : "NOCYCLE ";
    sql += q.order ? "ORDER " : "NOORDER ";
    return sql;
}

wxString SynonymStatement(bool isPublic, const wxString& owner, const wxString& name, const wxString& sessionUser,
                          const wxString& targetOwner, const wxString& targetName, const wxString& link)
{
    wxString sql = "CREATE ";
    if (isPublic)
        sql += "PUBLIC ";
    // A public synonym belongs to no schema, so its name carries no owner even if one is passed.
    sql += wxString::Format("SYNONYM %s\n", isPublic ? name : QualifiedName(owner, name, sessionUser));
    // The target is written with its owner even when that is the session user. With a link the
    // line reads like FOR HR.EMP@REMOTE.
    sql += wxString::Format("FOR %s.%s", targetOwner, targetName);
    if (!link.empty())
        sql += "@" + link;
    return sql;
}

wxString DirectoryStatement(const wxString& name, const wxString& path)
{
    return "CREATE OR REPLACE DIRECTORY " + name + " AS '" + QuoteDoubled(path) + "'";
}

wxString LibraryStatement(const wxString& owner, const wxString& name, const wxString& path)
{
    // The owner is required here: unlike QualifiedName, an empty one would leave a leading dot.
    return "CREATE OR REPLACE library " + owner + "." + name + " AS '" + QuoteDoubled(path) + "'";
}

namespace {

wxString QueueName(const QueueSpec& q)
{
    return q.owner.empty() ? q.name : q.owner + "." + q.name;
}

}  // namespace

// Script form, ending in a slash line for tools that run scripts. The type is a constant of the
// package, so NORMAL_QUEUE becomes sys.dbms_aqadm.normal_queue without quotes. The three numbers
// go in unquoted as well.
wxString QueueCreateText(const QueueSpec& q)
{
    return wxString::Format("begin\n\tsys.dbms_aqadm.create_queue(\n\tqueue_name => '%s',\n\tqueue_table => '%s',"
                            "\n\tqueue_type => %s,\n\tmax_retries => %s,\n\tretry_delay => %s,\n\t"
                            "retention_time => %s,\n\tcomment => '%s');\nend;\n/",
                            QuoteDoubled(QueueName(q)),
                            QuoteDoubled(q.owner.empty() ? q.table : q.owner + "." + q.table),
                            "sys.dbms_aqadm." + q.type.Lower(), q.maxRetries, q.retryDelay, q.retention,
                            QuoteDoubled(q.comment));
}

namespace {

// One argument of alter_queue. The value points into the QueueSpec, so that object must outlive
// this one; the text flag tells quoted strings from numbers.
struct QueueParam {
    const char* param;
    bool edited;
    const wxString* value;
    bool text;
};

// The single source of the edited arguments and their order for both the script and the bound
// call, so the two stay in step.
std::vector<QueueParam> EditedParams(const QueueSpec& q)
{
    std::vector<QueueParam> out;
    const QueueParam all[] = {{"max_retries", q.maxRetriesEdited, &q.maxRetries, false},
                              {"retry_delay", q.retryDelayEdited, &q.retryDelay, false},
                              {"retention_time", q.retentionEdited, &q.retention, false},
                              {"comment", q.commentEdited, &q.comment, true}};
    for (const QueueParam& p : all)
        if (p.edited)
            out.push_back(p);
    return out;
}

}  // namespace

wxString QueueAlterText(const QueueSpec& q)
{
    wxString params;
    for (const QueueParam& p : EditedParams(q))
        params += wxString("\t") + p.param + " => " +
                  (p.text ? "'" + QuoteDoubled(*p.value) + "'" : *p.value) + ",\n";
    // Left cuts the comma and line break after the last argument. The length test keeps the
    // unsigned subtraction from wrapping around when nothing was edited.
    return "begin\n\tsys.dbms_aqadm.alter_queue(\n\tqueue_name => '" + QuoteDoubled(QueueName(q)) + "',\n" +
           params.Left(params.length() >= 2 ? params.length() - 2 : 0) + ");\nend;\n/";
}

// The executable counterpart of QueueAlterText, without the slash. The two arrays are emptied
// first and then filled in step, so equal indexes belong together, with the queue name at 0.
wxString QueueAlterBlock(const QueueSpec& q, wxArrayString& bindNames, wxArrayString& bindValues)
{
    bindNames.clear();
    bindValues.clear();
    wxString call = "begin sys.dbms_aqadm.alter_queue(queue_name => :queue_name<CHAR[300]>";
    bindNames.Add("queue_name");
    // Bound values are not part of the SQL text, so quotes in them are not doubled.
    bindValues.Add(QueueName(q));
    // Every value is bound as text: the numbers are converted in the block.
    for (const QueueParam& p : EditedParams(q)) {
        const wxString bind = wxString(":") + p.param + "<CHAR[300]>";
        // With max retries edited to 5, this adds max_retries =>
        // to_number(:max_retries<CHAR[300]>), and the value goes along as the text 5.
        call += wxString(", ") + p.param + " => " + (p.text ? bind : "to_number(" + bind + ")");
        bindNames.Add(p.param);
        bindValues.Add(*p.value);
    }
    return call + "); end;";
}

// Returns the label of the first edited field that is not a whole number, or an empty string.
// Unedited fields are not looked at, and -1 is accepted for the retention time alone.
wxString BadQueueNumber(const QueueSpec& q)
{
    if (q.maxRetriesEdited && !IsWholeNumber(q.maxRetries))
        return wxGetTranslation("Max retries");
    if (q.retryDelayEdited && !IsWholeNumber(q.retryDelay))
        return wxGetTranslation("Retry delay (sec):");
    if (q.retentionEdited && !IsWholeNumber(q.retention) && q.retention != "-1")
        return wxGetTranslation("Retention time (sec):");
    return wxString();
}
