/*
 * Keeps the specifications of stored units within reach of the translator, and converts them to
 * and from the text the server stores. A look-up goes first to the answers of the translation
 * under way, then to its session's server, then to the units this process compiled, and last to
 * the built-in packages. The answers belong to one thread and live as long as the outermost
 * SpecSession; the table of compiled units is shared by all threads under a lock. RememberSpec
 * writes to both, so a unit just declared is found without asking the server.
 */
#include "sandbox/plsql_spec_registry.h"

#include <functional>

#include "sandbox/builtin_specs.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace sandbox::plsql {

using tok::SqlLiteral;

namespace {

// ParseSpec refuses text whose first line is not exactly this, so changing it makes text stored
// earlier unreadable.
constexpr const char* kHeader = "spec 1";

// Tabs separate fields and newlines end entries, so neither may appear raw in a value. The
// backslash is doubled so that a value holding a backslash followed by t does not come back as a
// tab.
std::string Escape(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// Undoes Escape while splitting at raw tabs. An escaped character other than t or n stands for
// itself, which covers the doubled backslash; a lone backslash at the end of the line is kept.
std::vector<std::string> Fields(const std::string& line)
{
    // Starts with one field, so even an empty line has an f[0] for ParseSpec to read.
    std::vector<std::string> out(1);
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\t') {
            out.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            char n = line[++i];
            out.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n;
        } else {
            out.back() += c;
        }
    }
    return out;
}

void Line(std::string& out, std::initializer_list<std::string> fields)
{
    bool first = true;
    for (const std::string& f : fields) {
        out += (first ? "" : "\t") + Escape(f);
        first = false;
    }
    out += '\n';
}

void Pairs(std::string& out, const char* tag, const std::map<std::string, std::string>& m)
{
    for (const auto& [k, v] : m)
        Line(out, {tag, k, v});
}

// Units compiled by this process: what a process without a server session
// knows.
std::map<std::string, PackageSpec>& Compiled()
{
    // Read or change this only while holding CompiledLock().
    static std::map<std::string, PackageSpec> specs;
    return specs;
}
std::mutex& CompiledLock()
{
    static std::mutex m;
    return m;
}

// The translation under way on this thread: its session and what it was
// told (nullopt: no such unit).
struct Current {
    // Null when no translation is under way; InTranslation and the look-ups rely on that.
    SessionState* session = nullptr;
    // A key that is missing has not been asked for yet, while a key with nullopt is a known
    // absence and is not asked for again.
    std::map<std::string, std::optional<PackageSpec>> seen;
};
thread_local Current current;

}  // namespace

// Writes the header and then one tagged line per entry. ParseSpec has a branch for each tag
// written here and refuses tags it does not know, so a new tag needs a branch there as well.
std::string SerializeSpec(const PackageSpec& spec)
{
    std::string out = std::string(kHeader) + "\n";
    Pairs(out, "V", spec.variables);
    Pairs(out, "T", spec.types);
    Pairs(out, "E", spec.elements);
    Pairs(out, "K", spec.assoc_keys);
    Pairs(out, "C", spec.collection_vars);
    Pairs(out, "A", spec.assoc_vars);
    Pairs(out, "R", spec.cursors);
    Pairs(out, "L", spec.limits);
    Pairs(out, "D", spec.record_defaults);
    for (const auto& [record, fields] : spec.field_collections)
        for (const auto& [field, type] : fields)
            Line(out, {"W", record, field, type.elem, type.key, type.limit});
    for (const auto& [fn, params] : spec.out_functions) {
        // Written even when the function has no parameters to list, so that its entry survives the
        // round trip.
        Line(out, {"O", fn});
        for (const Param& p : params)
            Line(out, {"P", fn, p.name, p.mode, p.oracle, p.server, p.defaulted ? "1" : "0"});
    }
    for (const std::string& a : spec.attributes)
        Line(out, {"B", a});
    Pairs(out, "M", spec.methods);
    for (const auto& [name, code] : spec.exception_codes)
        Line(out, {"X", name, std::to_string(code)});
    for (const std::string& e : spec.exceptions)
        Line(out, {"Y", e});
    for (const std::string& f : spec.functions)
        Line(out, {"F", f});
    for (const std::string& c : spec.constants)
        Line(out, {"N", c});
    for (const PackageSpec::Member& m : spec.members)
        Line(out, {"H", m.name, m.header, std::to_string(m.line), std::to_string(m.column)});
    for (const auto& [fn, overloads] : spec.signatures)
        for (const auto& params : overloads) {
            // Opens a new overload, and the Q lines after it belong to it. For f() and f(a) the
            // text holds G f, G f, Q f a: the first overload stays empty and the second gets the
            // parameter. Reordering these lines would attach parameters to the wrong overload.
            Line(out, {"G", fn});
            for (const Param& p : params)
                Line(out, {"Q", fn, p.name, p.mode, p.oracle, p.server, p.defaulted ? "1" : "0"});
        }
    if (spec.invoker)
        Line(out, {"I"});
    return out;
}

bool ParseSpec(const std::string& text, PackageSpec& spec)
{
    // Nothing of the caller's old value may mix with what is read. After a false result spec may
    // be partly filled, and SpecOfUnit discards it.
    spec = PackageSpec();
    size_t at = text.find('\n');
    if (text.compare(0, at, kHeader) != 0)
        return false;
    // Here at is the newline before the next entry, so the newline that ends the text ends the
    // loop instead of producing an empty line, which would be refused.
    while (at != std::string::npos && at + 1 < text.size()) {
        size_t end = text.find('\n', at + 1);
        std::vector<std::string> f = Fields(text.substr(at + 1, end == std::string::npos ? end : end - at - 1));
        at = end;
        const std::string& tag = f[0];
        auto pair = [&](std::map<std::string, std::string>& m) {
            if (f.size() == 3)
                m[f[1]] = f[2];
        };
        if (tag == "V")
            pair(spec.variables);
        else if (tag == "T")
            pair(spec.types);
        else if (tag == "E")
            pair(spec.elements);
        else if (tag == "K")
            pair(spec.assoc_keys);
        else if (tag == "C")
            pair(spec.collection_vars);
        else if (tag == "A")
            pair(spec.assoc_vars);
        else if (tag == "R")
            pair(spec.cursors);
        else if (tag == "L")
            pair(spec.limits);
        else if (tag == "D")
            pair(spec.record_defaults);
        else if (tag == "W" && f.size() == 6)
            spec.field_collections[f[1]][f[2]] = FieldCollectionType{f[3], f[4], f[5]};
        else if (tag == "M")
            pair(spec.methods);
        else if (tag == "O" && f.size() == 2)
            spec.out_functions[f[1]];
        else if (tag == "P" && f.size() == 7)
            spec.out_functions[f[1]].push_back(Param{f[2], f[3], f[4], f[5], f[6] == "1"});
        else if (tag == "B" && f.size() == 2)
            spec.attributes.push_back(f[1]);
        else if (tag == "X" && f.size() == 3)
            spec.exception_codes[f[1]] = std::atoi(f[2].c_str());
        else if (tag == "Y" && f.size() == 2)
            spec.exceptions.insert(f[1]);
        else if (tag == "F" && f.size() == 2)
            spec.functions.insert(f[1]);
        else if (tag == "N" && f.size() == 2)
            spec.constants.insert(f[1]);
        else if (tag == "G" && f.size() == 2)
            spec.signatures[f[1]].emplace_back();
        else if (tag == "Q" && f.size() == 7 && !spec.signatures[f[1]].empty())
            spec.signatures[f[1]].back().push_back(Param{f[2], f[3], f[4], f[5], f[6] == "1"});
        else if (tag == "H" && f.size() == 5)
            spec.members.push_back({f[1], f[2], std::atoi(f[3].c_str()), std::atoi(f[4].c_str())});
        else if (tag == "I")
            spec.invoker = true;
        else if (tag == "S" && f.size() == 2)
            spec.synonym_owner = f[1];
        else
            return false;
    }
    return true;
}

std::string StoreSpecStatement(const std::string& owner, const std::string& name, const std::string& type,
                               const PackageSpec& spec)
{
    // The compile's clean-up recognises this statement by its start.
    return "SELECT \"SYS\".plsql$spec_put(" + SqlLiteral(owner) + ", " + SqlLiteral(name) + ", " + SqlLiteral(type) +
           ", " + SqlLiteral(SerializeSpec(spec)) + ")";
}

void RememberSpec(const std::string& owner, const std::string& name, const PackageSpec& spec)
{
    std::string key = owner + "." + name;
    // Replaces an answer this translation already had, including a known absence, so later
    // look-ups see the new declaration.
    if (current.session)
        current.seen[key] = spec;
    std::lock_guard<std::mutex> lock(CompiledLock());
    Compiled()[key] = spec;
}

namespace {

const PackageSpec* SpecOfUnit(const std::string& owner, const std::string& name)
{
    // Keys are compared as written, so owner and name must come in the same letter case as they
    // were remembered.
    std::string key = owner + "." + name;
    if (current.session && current.session->unit_spec) {
        auto it = current.seen.find(key);
        if (it == current.seen.end()) {
            // No value means that the server could not answer, and the look-up goes on to the
            // compiled units. An empty or unreadable text is an answer: it is kept as an absence,
            // and the compiled units are not consulted.
            std::optional<std::string> text = current.session->unit_spec(owner, name);
            if (text) {
                PackageSpec spec;
                std::optional<PackageSpec> found;
                if (!text->empty() && ParseSpec(*text, spec))
                    found = std::move(spec);
                it = current.seen.emplace(key, std::move(found)).first;
            }
        }
        // The pointer leads into a map node, which stays in place while other units are added.
        if (it != current.seen.end())
            return it->second ? &*it->second : nullptr;
    }
    // No server to ask, or it could not answer: what this process compiled.
    // Kept for the rest of the translation, so the answer stays put.
    std::optional<PackageSpec> local;
    {
        // Copied under the lock, because another thread may replace the entry as soon as the lock
        // is released.
        std::lock_guard<std::mutex> lock(CompiledLock());
        auto it = Compiled().find(key);
        if (it != Compiled().end())
            local = it->second;
    }
    if (!current.session) {
        // Without a translation there is no answer map to hold the copy, so it lives here. A later
        // look-up of the same unit on this thread overwrites it in place.
        thread_local std::map<std::string, PackageSpec> loose;
        if (!local)
            return nullptr;
        return &(loose[key] = *local);
    }
    // Absence is recorded as well, so a unit compiled by another thread in the meantime does not
    // change the answer halfway through a translation.
    auto& slot = current.seen[key];
    slot = std::move(local);
    return slot ? &*slot : nullptr;
}

}  // namespace

const PackageSpec* SpecOf(const std::string& owner, const std::string& name)
{
    // A stored or compiled unit wins over a built-in package of the same name. The built-in
    // look-up goes by name alone, whatever the owner.
    const PackageSpec* found = SpecOfUnit(owner, name);
    // The personality's hand-written packages have no stored specification.
    if (!found && IsBuiltinSpecPackage(name))
        found = BuiltinSpec(name);
    return found;
}

bool InTranslation() { return current.session != nullptr; }

void WithoutSpecSession(const std::function<void()>& fn)
{
    // A moved map keeps its nodes, so answers handed out before stay valid.
    Current saved = std::move(current);
    // Moving copies the session pointer and leaves it set in the source, so it has to be reset
    // explicitly.
    current = Current{};
    try {
        fn();
    } catch (...) {
        // Restored on an exception too; otherwise the outer translation would go on without its
        // session and its answers.
        current = std::move(saved);
        throw;
    }
    current = std::move(saved);
}

// The outer session is noted before it is replaced. Sessions must end in the reverse order of
// their start, as nested scopes do, because each puts back the one it found.
SpecSession::SpecSession(SessionState& session) : previous_(current.session)
{
    // Answers of another server session, or none, must not serve this one. Clearing them also ends
    // the life of pointers SpecOf gave out from them.
    if (previous_ != &session)
        current.seen.clear();
    current.session = &session;
}

SpecSession::~SpecSession()
{
    current.session = previous_;
    // Only the outermost session drops the answers, so a nested one can end while the outer
    // translation still holds pointers to them.
    if (!previous_)
        current.seen.clear();
}

}  // namespace sandbox::plsql
