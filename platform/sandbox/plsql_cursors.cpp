// Cursors that lock the rows they read (SELECT ... FOR UPDATE): the end of
// their transaction ends them, where other cursors are held open.
#include <cctype>

#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/plsql_package_state.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::LocksRows(int b, int e) const
{
    for (int k = b; k < e; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if (W(k, "FOR") && W(Next(k), "UPDATE"))
            return true;
    }
    return false;
}

std::string BodyTranslator::LockingLoop(int from, int e)
{
    bool locking = false;
    if (from < e && t_[from].k == K::LParen) {
        locking = LocksRows(Next(from), Match(t_, from));
    } else if (from < e && (t_[from].k == K::Ident || t_[from].k == K::QIdent)) {
        std::string name = NameOf(t_[from]);
        for (auto it = scopes_.rbegin(); it != scopes_.rend() && !locking; ++it)
            locking = it->locking.count(name) > 0;
        const std::string* package_cursor = locking ? nullptr : PackageCursor(name);
        locking = locking || (package_cursor && LocksRows(*package_cursor));
    }
    if (!locking)
        return "";
    std::string flag = QuotedName("LOCKED$" + std::to_string(locking_loops_.size() + 1) + "$" +
                                  std::to_string(LineOf(from)));
    if (scopes_.back().extras.find(" " + flag + " ") == std::string::npos)
        scopes_.back().extras += " " + flag + " boolean := false;";
    return flag;
}

bool BodyTranslator::LocksRows(const std::string& declaration)
{
    // " [(params)] FOR query": the query's own FOR UPDATE, outside literals.
    std::string upper;
    char quote = 0;
    for (char c : declaration) {
        if (quote) {
            if (c == quote)
                quote = 0;
            upper += ' ';
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    size_t query = upper.find(" FOR ");
    if (query == std::string::npos)
        return false;
    for (size_t at = upper.find("FOR", query + 5); at != std::string::npos; at = upper.find("FOR", at + 3)) {
        size_t next = upper.find_first_not_of(" \t\r\n", at + 3);
        bool word_before = at > 0 && (std::isalnum(static_cast<unsigned char>(upper[at - 1])) || upper[at - 1] == '_');
        if (!word_before && next != std::string::npos && upper.compare(next, 6, "UPDATE") == 0)
            return true;
    }
    return false;
}

}  // namespace sandbox::plsql

// ------------------------------------------------- cursors of packages, cursor loops

namespace sandbox::plsql {

namespace {

const char* kOutOfSequence =
    "RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'ORA-01002: fetch out of sequence';";

std::string Quote(const std::string& s) { return SqlLiteral(s); }

}  // namespace

bool BodyTranslator::DeclaredCursor(const std::string& name) const
{
    const Scope* s = FindVar(name);
    return s && s->cursors.count(name) && !s->locking.count(name);
}

std::string BodyTranslator::LocalCursorAttribute(const std::string& name, const std::string& attr) const
{
    std::string c = QuotedName(name + "$" + (attr == "NOTFOUND" ? "FOUND" : attr == "ROWCOUNT" ? "COUNT" : attr));
    std::string value = attr == "NOTFOUND" ? "(NOT " + c + ")" : c;
    // An explicit cursor that is not open (a cursor FOR loop closes its
    // own) answers only %ISOPEN. A cursor variable may have been opened by
    // another unit, which this one's state does not see.
    const Scope* s = FindVar(name);
    if (attr == "ISOPEN" || !s || !s->cursors.count(name))
        return value;
    return "(CASE WHEN " + QuotedName(name + "$ISOPEN") + " THEN " + value + " ELSE \"SYS\".plsql$invalid_cursor(" +
           value + ") END)";
}

bool BodyTranslator::PackageCursorAt(int at, int e, PackageCursorRef& ref) const
{
    if (at >= e || t_[at].k != K::Ident)
        return false;
    std::string first = NameOf(t_[at]);
    int dot = Next(at), member = dot < e ? Next(dot) : e;
    bool qualified = dot < e && t_[dot].k == K::Dot && member < e &&
                     (t_[member].k == K::Ident || t_[member].k == K::QIdent);
    if (!qualified || first == ctx_.package) {
        std::string name = qualified ? NameOf(t_[member]) : first;
        const std::string* decl = PackageCursor(name);
        if (!decl)
            return false;
        ref = {ctx_.owner, ctx_.package, name, *decl, QuotedName(name), qualified ? member : at};
        return true;
    }
    if (FindVar(first) || IsBuiltinPackage(first) || !BlockLabel(first).empty())
        return false;
    PackageSpec other;
    std::string name = NameOf(t_[member]);
    if (!FindSpec(ctx_.owner, first, other))
        return false;
    auto c = other.cursors.find(name);
    if (c == other.cursors.end())
        return false;
    ref = {ctx_.owner, first, name, c->second, QuotedName(first + "." + name), member};
    ref.body_query = c->second.empty();
    return true;
}

std::string BodyTranslator::UsePackageCursor(const PackageCursorRef& ref)
{
    std::string& extras = scopes_.back().extras;
    if (ref.body_query) {
        if (extras.find(" " + ref.var + " refcursor;") == std::string::npos)
            extras += " " + ref.var + " refcursor;";
    } else if (extras.find(" " + ref.var + " CURSOR") == std::string::npos) {
        extras += " " + ref.var + " CURSOR" + ref.decl + ";";
    }
    // The portal keeps the package's name, so it stays open across calls.
    return ref.var + " := " + Quote(ref.owner + "." + ref.package + "." + ref.name) + "; ";
}

std::string BodyTranslator::PackageCursorAttribute(const PackageCursorRef& ref, const std::string& attr) const
{
    std::string state =
        MemberName(ref.owner, ref.package, ref.name + (attr == "ROWCOUNT" ? "$COUNT" : "$FOUND")) + "()";
    std::string portal = Quote(ref.owner + "." + ref.package + "." + ref.name);
    // One FOR UPDATE stays open after its transaction, unusable, until CLOSE.
    std::string open = LocksRows(ref.decl)
                           ? "(" + MemberName(ref.owner, ref.package, ref.name + "$COUNT") + "() IS NOT NULL)"
                           : "EXISTS (SELECT 1 FROM pg_catalog.pg_cursors WHERE name = " + portal + ")";
    if (attr == "ISOPEN")
        return open;
    // Not open (never opened, closed, or after its cursor FOR loop): only
    // %ISOPEN answers. The count is the package's mark of an open cursor.
    std::string value = attr == "NOTFOUND" ? "(NOT " + state + ")" : state;
    return "(CASE WHEN " + MemberName(ref.owner, ref.package, ref.name + "$COUNT") + "() IS NOT NULL THEN " + value +
           " ELSE \"SYS\".plsql$invalid_cursor(" + value + ") END)";
}

void BodyTranslator::PackageCursorStatement(int i, int semi, const PackageCursorRef& ref, Out& o)
{
    std::string portal = UsePackageCursor(ref);
    const std::string& cur = ref.var;
    std::string set_found = "PERFORM " + MemberName(ref.owner, ref.package, ref.name + "$FOUND$SET");
    std::string count = MemberName(ref.owner, ref.package, ref.name + "$COUNT");
    std::string set_count = MemberName(ref.owner, ref.package, ref.name + "$COUNT$SET");
    // A cursor FOR UPDATE is closed by the end of its transaction; it
    // counts as open until CLOSE, and fetching from it fails.
    bool locking = LocksRows(ref.decl);
    std::string exists = "EXISTS (SELECT FROM pg_catalog.pg_cursors WHERE name = " +
                         Quote(ref.owner + "." + ref.package + "." + ref.name) + ")";
    if (W(i, "OPEN") && ref.body_query) {
        int j = Next(ref.last);
        o.Put("PERFORM " + PackageCursorOpener(ref.owner, ref.package, ref.name) + (j < semi ? Expr(j, semi) : "()") +
              ";");
    } else if (W(i, "OPEN")) {
        int j = Next(ref.last);
        o.Put(portal + "OPEN " + cur + (j < semi ? Expr(j, semi) : "") + "; PERFORM " + set_count + "(0); " +
              set_found + "(NULL); PERFORM \"SYS\".plsql$keep_cursor(" + cur + "::text);");
    } else if (W(i, "CLOSE")) {
        o.Put(portal + (locking ? "IF " + exists + " THEN CLOSE " + cur + "; END IF;" : "CLOSE " + cur + ";") +
              " PERFORM " + set_count + "(NULL);");
    } else {
        int j = Expect(Next(ref.last), "INTO", "\n\n   into bulk");
        std::string targets, stored;
        for (auto [tb, tend] : SplitCommas(t_, j, semi))
            targets += (targets.empty() ? "" : ", ") + StateTarget(tb, tend, stored);
        if (locking)
            o.Put("IF " + count + "() IS NOT NULL AND NOT " + exists + " THEN " + kOutOfSequence + " END IF; ");
        o.Put(portal + "FETCH " + cur + " INTO " + targets + "; IF FOUND THEN" + stored + " " + set_found +
              "(true); PERFORM " + set_count + "((" + count + "() + 1)::integer); ELSE " + set_found +
              "(false); END IF;");
    }
}

std::string BodyTranslator::CursorLoopHead(const std::string& record, int from, int range_end, bool locked, Out& o,
                                           std::string& after_loop)
{
    std::string name = t_[from].k == K::Ident || t_[from].k == K::QIdent ? NameOf(t_[from]) : "";
    PackageCursorRef pc;
    bool package_cursor = PackageCursorAt(from, range_end, pc);
    bool declared = !package_cursor && DeclaredCursor(name);
    std::string cur, args, before, fetched, closed;
    if (package_cursor) {
        cur = pc.var;
        int j = Next(pc.last);
        args = j < range_end ? Expr(j, range_end) : "";
        before = UsePackageCursor(pc);
        // Its state counts the rows; the loop's body sees each one fetched.
        std::string count = MemberName(pc.owner, pc.package, pc.name + "$COUNT");
        std::string set_count = "PERFORM " + MemberName(pc.owner, pc.package, pc.name + "$COUNT$SET");
        before += set_count + "(0); PERFORM " + MemberName(pc.owner, pc.package, pc.name + "$FOUND$SET") + "(true); ";
        fetched = set_count + "((" + count + "() + 1)::integer); ";
        closed = " " + set_count + "(NULL);";
        if (pc.body_query) {
            // No bound cursor to loop over: the body opens the portal, the
            // loop fetches from it by name.
            std::string open = "PERFORM " + PackageCursorOpener(pc.owner, pc.package, pc.name) +
                               (args.empty() ? "()" : args) + "; ";
            std::string fetch = "FETCH " + cur + " INTO " + record + ";";
            bool guarded = InHandledBody() && !in_run_ && !locked;
            if (guarded) {
                open = "BEGIN " + open + GuardCatch() + " ";
                fetch = "BEGIN " + fetch + " EXCEPTION WHEN OTHERS THEN CLOSE " + cur + ";" + closed + " RAISE; END;" +
                        GuardCatch();
            }
            after_loop = " CLOSE " + cur + ";" + closed + " END;";
            return "DECLARE " + record + " record; BEGIN " + UsePackageCursor(pc) + open + set_count +
                   "(0); PERFORM " + MemberName(pc.owner, pc.package, pc.name + "$FOUND$SET") + "(true); " +
                   TakeLoopLabel(o) + "LOOP " + fetch + " EXIT WHEN NOT FOUND; " + fetched;
        }
    } else if (declared || CursorDefaults(name)) {
        cur = QuotedName(name);
        args = CursorArgs(name, Next(from), range_end);
        // A local cursor's portal is named afresh for each opening, so one
        // left open by a block that an error ended cannot stand in the way;
        // one this block opened still raises ORA-06511.
        if (declared) {
            std::string isopen = QuotedName(name + "$ISOPEN"), count = QuotedName(name + "$COUNT");
            before = "IF NOT " + isopen + " THEN " + cur + " := NULL; END IF; " + count + " := 0; ";
            // Inside the loop the cursor is open and counts its rows.
            fetched = count + " := " + count + " + 1; " + isopen + " := true; " + QuotedName(name + "$FOUND") +
                      " := true; ";
            closed = " " + isopen + " := false;";
        }
    } else {
        return "FOR " + record + " IN " + Expr(from, range_end) + " LOOP ";
    }
    if (!InHandledBody() || in_run_ || locked) {
        after_loop = closed;
        return before + TakeLoopLabel(o) + "FOR " + record + " IN " + cur + args + " LOOP " + fetched;
    }
    // Inside a block with handlers: the opening and every fetch in a guard,
    // so their errors reach the handlers. Oracle closes the loop's cursor
    // whichever way the loop is left: a local cursor counts as closed while
    // it fetches (a failed fetch leaves it so, and its next opening takes a
    // portal of its own); a package's, whose portal keeps its name, is closed
    // when a fetch fails.
    std::string fetch = "FETCH " + cur + " INTO " + record + ";";
    if (declared)
        fetch = closed.substr(1) + " " + fetch;
    else
        fetch = "BEGIN " + fetch + " EXCEPTION WHEN OTHERS THEN CLOSE " + cur + ";" + closed + " RAISE; END;";
    after_loop = " CLOSE " + cur + ";" + closed + " END;";
    return "DECLARE " + record + " record; BEGIN " + before + "BEGIN OPEN " + cur + args + ";" + GuardCatch() + " " +
           TakeLoopLabel(o) + "LOOP BEGIN " + fetch + GuardCatch() + " EXIT WHEN NOT FOUND; " + fetched;
}

std::string BodyTranslator::PackageCursorOpener(const std::string& owner, const std::string& package,
                                                const std::string& name)
{
    return MemberName(owner, package, name + "$OPEN");
}

void BodyTranslator::PackageCursorOpeners(const PackageSpec& spec)
{
    for (const auto& [name, declared] : spec.cursors) {
        auto own = own_.cursors.find(name);
        if (!declared.empty() || own == own_.cursors.end() || own->second.empty())
            continue;
        // " (params) FOR query": the routine takes the parameters by
        // position, so their names cannot meet the query's.
        const std::string& decl = own->second;
        std::string params, args;
        if (decl.compare(0, 2, " (") == 0) {
            std::vector<std::string> parts(1);
            int depth = 0;
            char quote = 0;
            for (size_t k = 2; k < decl.size(); ++k) {
                char c = decl[k];
                if (quote) {
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == ')' && depth == 0) {
                    break;
                } else if (c == '(' || c == ')') {
                    depth += c == '(' ? 1 : -1;
                } else if (c == ',' && depth == 0) {
                    parts.emplace_back();
                    continue;
                }
                parts.back() += c;
            }
            for (size_t k = 0; k < parts.size(); ++k) {
                // `"NAME" type`: the type follows the quoted name.
                size_t open_name = parts[k].find('"');
                size_t end_name = open_name == std::string::npos ? std::string::npos : parts[k].find('"', open_name + 1);
                if (end_name == std::string::npos)
                    return;
                params += std::string(k ? ", " : "") + parts[k].substr(end_name + 1);
                args += std::string(k ? ", " : "") + "$" + std::to_string(k + 1);
            }
        }
        std::string var = QuotedName(name);
        std::string body = "#variable_conflict use_column\nDECLARE" + MemberEntryDeclaration(ctx_.owner, ctx_.package) +
                           " " + var + " CURSOR" + decl + "; BEGIN " + var + " := " +
                           Quote(ctx_.owner + "." + ctx_.package + "." + name) + "; OPEN " + var +
                           (args.empty() ? "" : "(" + args + ")") + "; PERFORM " +
                           MemberName(ctx_.owner, ctx_.package, name + "$COUNT$SET") + "(0); PERFORM " +
                           MemberName(ctx_.owner, ctx_.package, name + "$FOUND$SET") +
                           "(NULL); PERFORM \"SYS\".plsql$keep_cursor(" + var + "::text); END";
        ddl.push_back(RoutineDdl("FUNCTION", PackageCursorOpener(ctx_.owner, ctx_.package, name), params, "void", body));
    }
}

}  // namespace sandbox::plsql
