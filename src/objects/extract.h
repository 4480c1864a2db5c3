#pragma once
// The DDL of one schema object from the server's metadata package: its own
// DDL, optionally with its indexes, triggers, comments and grants, shaped by
// the user's Extract DDL preferences. It goes to a new worksheet, to a file,
// or stays here for the caller.
#include <wx/string.h>

#include "core/object_info.h"

class kxConnection;

// What the Extract DDL preferences ask for.
struct ExtractSettings {
    bool showOptions = true;
    bool comments = true;
    bool schemaPrefix = false;
    bool tablespace = true;
    bool storage = true;
    bool attributes = true;
    bool grants = false;
    bool constraints = true;
    bool triggers = true;
    bool indexes = true;
    wxString folder; // where extraction files go

    // The preferences as they stand (the defaults before the first login).
    static ExtractSettings FromPreferences();
};

// The metadata package's type name of an object type ("TABLE",
// "PACKAGE" for a package body, "TYPE_BODY", "DB_LINK", "CONSTRAINT" ...);
// empty for a type it cannot extract.
wxString ExtractTypeName(COMMOM::ObjectType type);

// The extraction file "<object>-<session>-<method>.sql" in `folder` (the
// temporary folder when empty). Each name part keeps no "/", no control
// character and no leading dot, so no object name leads outside the folder.
wxString ExtractFilePath(const wxString& folder, const wxString& objectName,
                         const wxString& sessionName, int method);

// Removes `"OWNER".` wherever it stands, case-sensitively.
wxString RemoveSchemaPrefix(const wxString& ddl, const wxString& owner);

class kxExtract {
  public:
    enum ExtMethod {
        EXT_WORKSHEET = 0, // a new SQL worksheet of the current session
        EXT_FILE = 1,      // a file in the extraction folder
        EXT_FILE2 = 2,     // the same, another file name
        EXT_MEMORY = 3,    // kept in m_ddl, m_target names the object
    };

    explicit kxExtract(kxConnection* connection);

    // False when the object's own DDL cannot be fetched (logged).
    bool ExtractDDL(const COMMOM::kxObjectInfo& info, ExtMethod method);
    // Sets the session's transform parameters from the preferences.
    void InitialOptions();
    // The DDL of one kind of dependent object ("INDEX", "TRIGGER", "COMMENT"),
    // empty when there is none.
    wxString GetDependentSQL(const wxString& kind, const COMMOM::kxObjectInfo& info);
    // The GRANT statements on the object, one a line.
    wxString GetObjectGrantSQL(const COMMOM::kxObjectInfo& info);

    // Preferences other than the user's own (tests, the compare dialog).
    void SetSettings(const ExtractSettings& settings);

    wxString m_ddl;
    int m_method = 0;
    kxConnection* m_connection;
    wxString m_target;

  private:
    void LogError(const wxString& text, const wxString& log) const;

    ExtractSettings m_settings;
    bool m_ownSettings = false;
};
