#include "db/transaction_watch.h"

#include <vector>

#include "db/watch_registry.h"

namespace transaction_watch {
namespace {

WatchRegistry<Watcher>& Get()
{
    // Never destroyed: a session may commit while static objects go at exit.
    static auto* registry = new WatchRegistry<Watcher>;
    return *registry;
}

// The statement's words, upper case, skipping blanks and comments.
std::vector<wxString> LeadingWords(const wxString& sql, size_t count)
{
    std::vector<wxString> words;
    size_t i = 0;
    const size_t n = sql.length();
    while (i < n && words.size() < count) {
        const wxUniChar c = sql[i];
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const size_t end = sql.find(wxS("*/"), i + 2);
            i = end == wxString::npos ? n : end + 2;
        } else if (wxIsalpha(c) || c == '_') {
            const size_t start = i;
            while (i < n && (wxIsalnum(sql[i]) || sql[i] == '_' || sql[i] == '$' || sql[i] == '#'))
                ++i;
            words.push_back(sql.Mid(start, i - start).Upper());
        } else if (wxIsspace(c)) {
            ++i;
        } else {
            break;
        }
    }
    return words;
}

}  // namespace

void Watch(Watcher watcher)
{
    Get().Add(std::move(watcher));
}

void Notify(kxConnection& session, TransactionEnd end)
{
    if (end == TransactionEnd::None)
        return;
    for (Watcher& w : Get().Snapshot())
        w(session, end);
}

TransactionEnd EndOf(const wxString& sql)
{
    const std::vector<wxString> words = LeadingWords(sql, 3);
    if (words.empty())
        return TransactionEnd::None;
    const wxString& first = words[0];
    if (first == "COMMIT")
        return TransactionEnd::Committed;
    if (first == "ROLLBACK") {
        // ROLLBACK [WORK] TO [SAVEPOINT] name keeps the transaction and
        // what was done before the savepoint.
        size_t next = 1;
        if (next < words.size() && words[next] == "WORK")
            ++next;
        if (next < words.size() && words[next] == "TO")
            return TransactionEnd::None;
        return TransactionEnd::RolledBack;
    }
    // ALTER SESSION and ALTER SYSTEM are no DDL: the transaction stays.
    if (first == "ALTER" && words.size() > 1 && (words[1] == "SESSION" || words[1] == "SYSTEM"))
        return TransactionEnd::None;
    // Oracle commits before every DDL statement.
    static const wxChar* const kDdl[] = {wxS("CREATE"),  wxS("ALTER"),   wxS("DROP"),
                                         wxS("TRUNCATE"), wxS("RENAME"),  wxS("GRANT"),
                                         wxS("REVOKE"),  wxS("COMMENT"), wxS("ANALYZE"),
                                         wxS("AUDIT"),   wxS("NOAUDIT"), wxS("PURGE"),
                                         wxS("FLASHBACK")};
    for (const wxChar* ddl : kDdl)
        if (first == ddl)
            return TransactionEnd::Committed;
    return TransactionEnd::None;
}

}  // namespace transaction_watch
