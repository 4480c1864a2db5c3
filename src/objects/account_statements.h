#pragma once
// The statements of the user, database link, sequence and synonym editors
// and of the directory, library and queue dialogs, built from what their
// controls hold. No window is needed, so the rules are tested on their own.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// The name of an object in a statement: owner.name when the owner is not
// the session's user (an exact comparison), the bare name otherwise.
wxString QualifiedName(const wxString& owner, const wxString& name, const wxString& sessionUser);

// Text for inside single quotes: every quote doubled.
wxString QuoteDoubled(const wxString& text);

// A password written as a quoted identifier; "" when it cannot be (it holds
// a double quote, or is empty) - the caller refuses the statement.
wxString QuotedPassword(const wxString& password);
// Why a password cannot be sent, "" when it can.
wxString PasswordProblem(const wxString& password);

// A quota cell: empty or UNLIMITED (any case) for no limit, else a whole
// number of kilobytes.
bool IsQuotaText(const wxString& text);

struct UserChanges {
    bool isNew = false;
    wxString name;
    enum Identify { Password, Externally, Globally } identify = Password;
    bool identifyChanged = false;
    bool passwordEdited = false;
    bool placeholderShown = false;
    bool maskPassword = false;
    wxString password, globalName;
    bool defaultTsChanged = false, tempTsChanged = false, profileChanged = false, lockChanged = false;
    wxString defaultTablespace, tempTablespace, profile;
    bool locked = false;
    bool expire = false;  // the expiry button down and enabled
    wxArrayString privsToRevoke, privsToGrant, rolesToRevoke, rolesToGrant;
    bool defaultRolesChanged = false;
    wxArrayString untickedRoles;  // granted roles that are not default roles, in list order
};
// CREATE / ALTER USER, REVOKE, GRANT and DEFAULT ROLE statements, in order;
// the quota statement is added when it is not empty.
wxArrayString UserStatements(const UserChanges& user, const wxString& quotaStatement);

struct QuotaRow {
    wxString tablespace, quota;  // quota: kilobytes, "" or UNLIMITED
};
struct RecordedQuota {
    wxString tablespace, kilobytes;  // "-1" for unlimited
};
// ALTER USER name QUOTA ... for what differs between the grid and the
// catalog; "" when nothing does. `loaded` are the tablespaces the last load
// put into the grid.
wxString UserQuotaStatement(const wxString& user, const std::vector<RecordedQuota>& recorded,
                            const std::vector<QuotaRow>& rows, const wxArrayString& loaded);
// The first quota cell that is neither empty, digits nor UNLIMITED; -1 when
// all are.
int BadQuotaRow(const std::vector<QuotaRow>& rows);

struct DbLinkSpec {
    wxString name;
    bool isPublic = false, shared = false, currentUser = false;
    wxString user, password, authUser, authPassword, connectTo;
    bool maskPassword = false;
};
wxString DbLinkStatement(const DbLinkSpec& link);

struct SequenceSpec {
    bool isNew = false;
    wxString name;  // already owner-qualified when needed
    // Only edited fields are written; an empty optional means "not edited".
    bool startEdited = false, incrementEdited = false, minEdited = false, maxEdited = false, cacheEdited = false;
    wxString start, increment, minValue, maxValue, cache;
    bool cycle = false, order = false;
};
wxString SequenceStatement(const SequenceSpec& sequence);

// CREATE [PUBLIC] SYNONYM for a new synonym; a private synonym of another
// owner is created in that owner's schema.
wxString SynonymStatement(bool isPublic, const wxString& owner, const wxString& name,
                          const wxString& sessionUser, const wxString& targetOwner,
                          const wxString& targetName, const wxString& link);

wxString DirectoryStatement(const wxString& name, const wxString& path);
wxString LibraryStatement(const wxString& owner, const wxString& name, const wxString& path);

// The queue dialog's blocks. The shown text names the values; the block that
// runs takes them as binds (:name, :max_retries, ...), in `binds` order.
struct QueueSpec {
    wxString owner, name, table, type, maxRetries, retryDelay, retention, comment;
    bool maxRetriesEdited = false, retryDelayEdited = false, retentionEdited = false, commentEdited = false;
};
wxString QueueCreateText(const QueueSpec& queue);
wxString QueueAlterText(const QueueSpec& queue);
wxString QueueAlterBlock(const QueueSpec& queue, wxArrayString& bindNames, wxArrayString& bindValues);
// The first edited queue number that is not digits: its label, "" when none.
wxString BadQueueNumber(const QueueSpec& queue);
