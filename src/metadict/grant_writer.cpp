/*
 * Turns stored grants into GRANT statements, plus queue calls for the ENQUEUE and DEQUEUE
 * privileges. A container walks its grants in sorted order and passes the sink and settings
 * through the untyped callback argument; an object finds its owner's grantor and writes just the
 * grants on its own name. Privilege lists are first built in a memory buffer that is set like the
 * real sink, then placed into the statement.
 */
#include <string>

#include "metadict/dictionary.h"
#include "metadict/objects.h"
#include "metadict/text_output.h"
#include "metadict/write_settings.h"

namespace OraMetaDict {

namespace {

// What write_object_grant needs to know.
struct write_object_grant_context {
    wxString name;
    TextOutput* out;
    const WriteSettings* settings;
};

// Expects a finished, non-empty privilege list; its length is passed along with the buffer. The
// terminator from the settings comes before the line break.
void WriteGrantStatement(TextOutput& out, const Grant& grant, const WriteSettings& s,
                         const TextOutputInMEM& privileges, bool withGrantOption)
{
    out.Put("GRANT ");
    out.Put(privileges.GetBuffer(), privileges.GetPosition());
    out.Put(" ON ");
    out.PutOwnerAndName(grant.m_strOwner, grant.m_strName, s.m_bOwnerPrefix);
    out.Put(" TO ");
    out.SafeWriteDBName(grant.m_strGrantee);
    if (withGrantOption)
        out.Put(" WITH GRANT OPTION");
    out.Put(s.m_strTerminator);
    out.NewLine();
}

// A name as it goes inside a string literal of the queue calls: written as
// the sink writes names, with single quotes doubled so that no name can end
// the literal early.
std::string QuotedForLiteral(const TextOutput& like, const wxString& owner, const wxString& name,
                             bool withOwner)
{
    TextOutputInMEM scratch(true, 512);
    scratch.SetLike(like);
    scratch.PutOwnerAndName(owner, name, withOwner);
    std::string text(scratch.GetBuffer(), scratch.GetPosition());
    // The search resumes two characters on, past both the quote found and the one just inserted;
    // resuming one further would find the same quote again and never end. For example O'X has its
    // quote at 1, becomes O''X, and the search goes on from 3.
    for (size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2))
        text.insert(at, 1, '\'');
    return text;
}

// The grantee is passed as a bare name with an empty owner, since it has no schema prefix. The
// semicolon is part of the call's text, so the terminator from the settings is not added.
void WriteQueueGrant(TextOutput& out, const Grant& grant, const WriteSettings& s,
                     const char* privilege, bool withGrantOption)
{
    out.Put("exec Dbms_Aqadm.Grant_Queue_Privilege('");
    out.Put(privilege);
    out.Put("', '");
    out.Put(QuotedForLiteral(out, grant.m_strOwner, grant.m_strName, s.m_bOwnerPrefix).c_str());
    out.Put("','");
    out.Put(QuotedForLiteral(out, wxString(), grant.m_strGrantee, false).c_str());
    out.Put(withGrantOption ? "', TRUE);" : "', FALSE);");
    out.NewLine();
}

// Writes each element of `items` through `put`, with `separator` between them.
template <class Items, class Put>
void PutJoined(TextOutput& out, const Items& items, const char* separator, Put put)
{
    bool first = true;
    for (const auto& item : items) {
        if (!first)
            out.Put(separator);
        first = false;
        put(item);
    }
}

// Builds one list for all privileges, each followed by its columns: UPDATE on A and B plus
// REFERENCES on A gives REFERENCES(A), UPDATE(A, B), in the order of the map. An empty map writes
// nothing, as a GRANT without privileges would be invalid.
void WriteColumnGrants(TextOutput& out, const Grant& grant, const WriteSettings& s,
                       const std::map<wxString, std::set<wxString>>& privileges,
                       bool withGrantOption)
{
    if (privileges.empty())
        return;
    TextOutputInMEM list(true, 512);
    list.SetLike(out);
    PutJoined(list, privileges, ", ", [&list](const auto& entry) {
        list.Put(entry.first);
        list.Put("(");
        PutJoined(list, entry.second, ", ",
                  [&list](const wxString& column) { list.SafeWriteDBName(column); });
        list.Put(")");
    });
    WriteGrantStatement(out, grant, s, list, withGrantOption);
}

}  // namespace

// Privileges with and without the grant option need separate statements, because WITH GRANT OPTION
// applies to a whole statement. The first pass takes the plain set and the second the grantable
// one, and an empty set is skipped. Column privileges follow in the same two steps.
int Grant::Write(TextOutput& out, const WriteSettings& s) const
{
    for (const bool withGrantOption : {false, true}) {
        const std::set<wxString>& privileges =
            withGrantOption ? m_setGrantablePrivileges : m_setPrivileges;
        if (privileges.empty())
            continue;
        TextOutputInMEM list(true, 512);
        list.SetLike(out);
        PutJoined(list, privileges, ",",
                  [&list](const wxString& privilege) { list.Put(privilege); });
        WriteGrantStatement(out, *this, s, list, withGrantOption);
        if (privileges.count(wxS("ENQUEUE")))
            WriteQueueGrant(out, *this, s, "enqueue", withGrantOption);
        if (privileges.count(wxS("DEQUEUE")))
            WriteQueueGrant(out, *this, s, "dequeue", withGrantOption);
    }
    WriteColumnGrants(out, *this, s, m_mapColPrivileges, false);
    WriteColumnGrants(out, *this, s, m_mapGrantableColPrivileges, true);
    return 0;
}

int GrantContainer::Write(TextOutput& out, const WriteSettings& s) const
{
    // Lives on the stack, which is enough because the enumeration has finished before this method
    // returns.
    struct Context {
        TextOutput* out;
        const WriteSettings* settings;
    } context{&out, &s};
    EnumGrants(
        [](const Grant& grant, void* user) {
            auto* c = static_cast<Context*>(user);
            grant.Write(*c->out, *c->settings);
        },
        &context, true);
    return 0;
}

void write_object_grant(const Grant& grant, void* context)
{
    auto* c = static_cast<write_object_grant_context*>(context);
    if (grant.m_strName == c->name)
        grant.Write(*c->out, *c->settings);
}

// A null name is treated as an empty one. The comparison is exact, case included, and looks at the
// object name alone, not at the owner.
int Grantor::WriteObjectGrants(const char* name, TextOutput& out, const WriteSettings& s) const
{
    write_object_grant_context context{wxString::FromUTF8(name ? name : ""), &out, &s};
    EnumGrants(write_object_grant, &context, true);
    return 0;
}

int DbObject::WriteGrants(TextOutput& out, const WriteSettings& s) const
{
    const Grantor& grantor = m_Dictionary.LookupGrantor(m_strOwner.utf8_str());
    return grantor.WriteObjectGrants(m_strName.utf8_str(), out, s);
}

}  // namespace OraMetaDict
