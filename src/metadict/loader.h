#pragma once
// Runs the catalog queries of one session and fills its dictionary.
#include <wx/arrstr.h>
#include <wx/string.h>

#include "core/object_info.h"
#include "metadict/dictionary.h"

class kxConnection;

namespace OraMetaDict {

// Database errors of the load operations go to the Output pane as one line in
// the log of the current session; the caller is not told and finds what was
// read before the error. The static listings report through wxLogError.
class Loader {
public:
    Loader(kxConnection& connection, Dictionary& dictionary);

    virtual void Close(bool);

    // Loads the connected user's tablespaces and user record.
    void Init();

    const wxString& CurrentUser() const { return m_strCurrentUser; }

    static wxArrayString ListColumns(const wxString& owner, const wxString& table);
    // Users that own objects, always with the session's own user.
    static wxArrayString ListSchema(kxConnection* connection);
    static wxArrayString ListDbObjects(const wxString& owner, COMMOM::ObjectType type);
    // 0 when the catalog has no such object.
    static int GetObjectType(const wxString& owner, const wxString& name);

    // The session the static listings query; the current session of the frame
    // unless one was set (programs without a frame set theirs).
    static kxConnection* ListingSession();
    static void SetListingSession(kxConnection* connection);

    void LoadTables(const char* owner, const char* name, bool objectTable);
    void LoadIndexes(const char* owner, const char* name, bool);
    void loadIndexes(const char* owner, const char* name, bool, bool, bool);
    void LoadUserIndexes(const char* owner, const char* name, bool);
    void LoadConstraints(const char* owner, const char* name, bool);
    void loadConstraints(const char* owner, const char* name, bool, bool);
    void LoadRefFkConstraints(const char* owner, const char* name, bool);
    void LoadClusters(const char* owner, const char* name, bool);
    void loadPlsCodes(const char* owner, const char* name, const char* typeText, bool skip);
    void LoadViews(const char* owner, const char* name, bool);
    void LoadTriggers(const char* owner, const char* name, bool byTable, bool);
    void LoadSequences(const char* owner, const char* name, bool);
    void LoadSynonyms(const char* owner, const char* name, bool);
    void LoadDBLinks(const char* owner, const char* name, bool);

private:
    Dictionary& m_Dictionary;
    kxConnection& m_Connection;
    bool m_bOpen = false;
    wxString m_strCurrentUser;
};

extern const char* SQLTablespace;
extern const char* SQLUser;
extern const wxString SQLTable;
extern const wxString SQLTableObject;
extern const wxString SQLTableOverflow;
extern const wxString SQLTableOverflowObject;
extern const wxString SQLClusterColumn;
extern const wxString SQLTableColumn;
extern const wxString SQLIndex;
extern const wxString SQLConstraint;
extern const wxString SQLConstraintColumns;
extern const wxString SQLCluster;
extern const wxString SQLClusterColumns;
extern const wxString SQLPLSQLCode;
extern const wxString SQLView;
extern const wxString SQLViewColumn;
extern const wxString SQLTrigger;
extern const wxString SQLTriggerByTable;
extern const wxString SQLSequence;
extern const wxString SQLSynonym;
extern const wxString SQLDBLink;

}  // namespace OraMetaDict
