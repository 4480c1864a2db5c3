#pragma once
// The collection type editor's statement and the scalar element types it
// offers, kept apart from the window so they can be checked alone.
#include <wx/string.h>

// One built-in element type: whether it takes a length (or precision) and
// whether it takes a scale, and how its sizes are written.
struct ScalarType {
    const char* name;
    bool takesLength;
    bool takesScale;
    // The type as written with its sizes: %L the length, %S the scale.
    const char* pattern;
};

// The element types the editor lists, in list order.
extern const ScalarType kScalarTypes[];
extern const int kScalarTypeCount;

// The list index of an element type as the catalog names it ("NUMBER",
// "TIMESTAMP(6) WITH TIME ZONE", "TIMESTAMP WITH TZ"); -1 when none.
int ScalarTypeIndex(const wxString& catalogName);

// The size the length box shows for an element type read from the catalog:
// the precision of the types that take one, else the length.
int LoadedLength(int typeIndex, int length, int precision);

// The scalar element as written: the type of that index with its sizes. A
// numeric type of precision 0 is written without sizes.
wxString ScalarElement(int typeIndex, int length, int scale);

struct CollectionDefinition {
    wxString name;        // as the statement names it
    bool isNew = false;
    bool varray = false;
    int bound = 1;
    bool objectElement = false;  // else a scalar
    bool ref = false;
    wxString schema;      // of an object element
    wxString typeName;    // the element type's name
    int typeIndex = -1;   // of a scalar element in kScalarTypes; -1: none chosen
    int length = 0;
    int scale = 0;
};

// CREATE TYPE or CREATE OR REPLACE TYPE of the collection.
wxString CollectionStatement(const CollectionDefinition& type);
