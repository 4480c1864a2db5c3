#pragma once
// Edits the user made to rows that wait to be written (a result grid's row
// changed and not yet left): part of the session's work. A commit the user
// asks for writes them first, a rollback drops them, and closing the
// session counts them as work to ask about. Every place that holds such
// edits registers here, so that the roads ending a transaction reach them
// from whatever part of the program they start in. Window thread only.
#include <wx/string.h>

class kxConnection;

class PendingEditHolder {
public:
    virtual ~PendingEditHolder() = default;
    // Whether an edit made on this session waits to be written. Text still
    // open in an editor is taken into the row first, as leaving the cell
    // would take it.
    virtual bool HasPendingEdit(const kxConnection& session) = 0;
    // Writes the waiting edit of this session. False when the database
    // refused it: the edit stays, the holder shows it, and `refusal` says why.
    virtual bool WritePendingEdit(const kxConnection& session, wxString& refusal) = 0;
    // Drops the waiting edit of this session; the row shows what it held
    // before the edit.
    virtual void DiscardPendingEdit(const kxConnection& session) = 0;
};

namespace pending_edits {

void Add(PendingEditHolder& holder);
void Remove(PendingEditHolder& holder);

bool Any(const kxConnection& session);
// Writes every waiting edit of the session, and stops at the first one the
// database refuses: false, with the reason in `refusal`.
bool WriteAll(const kxConnection& session, wxString* refusal = nullptr);
void DiscardAll(const kxConnection& session);

}  // namespace pending_edits
