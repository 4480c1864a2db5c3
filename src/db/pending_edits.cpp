/*
 * Keeps a list of the holders of unwritten edits and asks, writes or discards across them for one
 * session. The three walks go over a copy of the list and check before each call that the holder
 * is still registered, because an earlier call may have removed it.
 */
#include "db/pending_edits.h"

#include <algorithm>
#include <vector>

namespace pending_edits {
namespace {

std::vector<PendingEditHolder*>& Holders()
{
    static std::vector<PendingEditHolder*> holders;
    return holders;
}

// A copy: writing an edit may let events in that add or remove a holder.
std::vector<PendingEditHolder*> Snapshot()
{
    return Holders();
}

// Compares addresses only, so it may be asked about a holder that has since been destroyed.
bool Registered(PendingEditHolder* holder)
{
    const auto& holders = Holders();
    return std::find(holders.begin(), holders.end(), holder) != holders.end();
}

}  // namespace

void Add(PendingEditHolder& holder)
{
    // A second Add of the same holder changes nothing, so one holder is not asked twice.
    if (!Registered(&holder))
        Holders().push_back(&holder);
}

void Remove(PendingEditHolder& holder)
{
    auto& holders = Holders();
    holders.erase(std::remove(holders.begin(), holders.end(), &holder), holders.end());
}

bool Any(const kxConnection& session)
{
    for (PendingEditHolder* holder : Snapshot())
        if (Registered(holder) && holder->HasPendingEdit(session))
            return true;
    return false;
}

bool WriteAll(const kxConnection& session, wxString* refusal)
{
    // Holders ahead of the refusing one have already written their edits; nothing here takes those
    // back.
    for (PendingEditHolder* holder : Snapshot()) {
        wxString why;
        if (Registered(holder) && !holder->WritePendingEdit(session, why)) {
            if (refusal)
                *refusal = why;
            return false;
        }
    }
    return true;
}

void DiscardAll(const kxConnection& session)
{
    for (PendingEditHolder* holder : Snapshot())
        if (Registered(holder))
            holder->DiscardPendingEdit(session);
}

}  // namespace pending_edits
