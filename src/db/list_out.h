#pragma once
// One OUT parameter of a stored program as the run window binds it.
#include <wx/string.h>

#include "ocilib/ocilib.h"

struct t_ListOut {
    wxString name;         // bound as ":o_" + name
    wxString mode;         // "IN", "OUT" or "IN/OUT"; "IN" entries are not bound
    unsigned int type = 0; // the run window's type code (0 VARCHAR2, 1 NUMBER, 5 DATE, ...,
                           // 40 BINARY_FLOAT, 41 BINARY_DOUBLE); numbers and text types
                           // come back as text
    int size = 0;          // text buffer length; below 1 means 1999 characters
    int scale = 0;         // DATA_SCALE, as the catalog gives it
    bool null = false;     // the call returned NULL (`value` then means nothing)
    // Written by the bind; the run window reads the result here after the call
    // and releases the text buffer and the handles.
    union {
        int i;
        double d;
        wchar_t* text;
        OCI_Date* date;
        OCI_Timestamp* timestamp;
        OCI_Statement* statement;
    } value{};
};
