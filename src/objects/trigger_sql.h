#pragma once
// The trigger editor's statement and the readings of a loaded trigger's
// catalog texts, kept apart from the window so they can be checked alone.
#include <wx/arrstr.h>
#include <wx/string.h>

struct TriggerDefinition {
    wxString name;          // as the statement names it (owner-qualified or bare)
    bool isNew = false;     // CREATE rather than CREATE OR REPLACE
    int timing = 0;         // 0 BEFORE, 1 AFTER, 2 INSTEAD OF, 3 compound
    bool onInsert = false;
    bool onUpdate = false;
    bool onDelete = false;
    wxArrayString updateColumns;
    wxString tableOwner;
    wxString tableName;
    wxString newAs;         // empty: NEW
    wxString oldAs;         // empty: OLD
    bool eachRow = false;
    bool disabled = false;  // written as DISABLE so a save keeps it off
    wxString when;
    wxString body;
};

// Timing 3 writes a compound trigger: FOR and its events, no row level,
// and a body that holds the timing points (COMPOUND TRIGGER ... END).
wxString TriggerStatement(const TriggerDefinition& trigger);

// Timing of ALL_TRIGGERS.TRIGGER_TYPE ("BEFORE EACH ROW", "COMPOUND", ...)
// as the statement's timing number.
int TimingOfType(const wxString& triggerType);

// The WHEN condition as written after WHEN: in parentheses unless the whole
// text is already one parenthesised group; empty when there is none.
wxString WhenClause(const wxString& condition);

// The correlation names of ALL_TRIGGERS.REFERENCING_NAMES
// ("REFERENCING NEW AS N OLD AS O"); a name not given there stays as it is.
void ParseReferencingNames(const wxString& text, wxString& newAs, wxString& oldAs);

// The column list of an UPDATE OF event in the trigger's description,
// which ends at ON and the table, bare or owner-qualified.
wxArrayString UpdatedColumns(const wxString& description, const wxString& owner, const wxString& table);
