#pragma once
// Runs the catalog queries of one session and fills its dictionary.
#include <wx/string.h>

#include "metadict/dictionary.h"

class kxConnection;

namespace OraMetaDict {

class Loader {
public:
    Loader(kxConnection& connection, Dictionary& dictionary);

    virtual void Close(bool);

    // Loads the connected user's tablespaces and user record; database errors
    // go to the session's log in the Output pane.
    void Init();

    const wxString& CurrentUser() const { return m_strCurrentUser; }

private:
    Dictionary& m_Dictionary;
    kxConnection& m_Connection;
    bool m_bOpen = false;
    wxString m_strCurrentUser;
};

extern const char* SQLTablespace;
extern const char* SQLUser;

}  // namespace OraMetaDict
