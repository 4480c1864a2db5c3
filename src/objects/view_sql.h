#pragma once
// The view editor's statements and the reading of a view's restriction
// clause, kept apart from the window so they can be checked alone.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <utility>
#include <vector>

struct ViewRestriction {
    enum Kind { NONE, READ_ONLY, CHECK_OPTION };
    Kind kind = NONE;
    wxString constraint;       // CHECK OPTION CONSTRAINT name, when given
    size_t start = wxString::npos;  // where the clause's WITH starts
};

// The restriction clause that ends a view's text: WITH READ ONLY or WITH
// CHECK OPTION [CONSTRAINT name], outside strings and comments. A WITH
// clause, START WITH, WITH TIME ZONE or a name such as WITHDRAWN is none.
ViewRestriction FindViewRestriction(const wxString& text);

struct ViewDefinition {
    wxString name;     // as the statement names it
    bool isNew = false;
    wxString columns;  // the column list as typed; empty: none
    wxString query;
    bool restricted = false;
    bool readOnly = true;
    wxString constraint;
    wxString comment;
    // Column name and comment, in column order.
    std::vector<std::pair<wxString, wxString>> columnComments;
};

// CREATE [OR REPLACE] VIEW and the COMMENT ON statements that follow it.
wxArrayString ViewStatements(const ViewDefinition& view);
