// Nested tables and VARRAYs as PL/SQL has them. Their elements are a server
// array; a declared one is atomically NULL (the array is NULL) until a
// constructor or another collection is assigned, and every method but
// EXISTS refuses it with ORA-06531. A nested table variable (local, or an
// OUT parameter) also keeps the indexes DELETE(n) took out in "v$DEL"
// (integer[], NULL while there are none), a package's in a hidden package
// variable V$DEL: the array keeps its length, which is Oracle's internal
// size, so EXTEND appends after the holes and TRIM counts them, as
// Oracle's do.
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

namespace {

// The text serves both as a value inside coalesce or CASE and as the target of PERFORM, so one
// string covers expressions and statements.
const char* kNullCollection = "\"SYS\".\"plsql$null_collection\"()";

// The number of elements of `v`, with ORA-06531 for a NULL collection. The
// error costs nothing while the collection has a value.
std::string SizeOf(const std::string& v)
{
    // cardinality of an empty array is 0 and not NULL, so only an atomically NULL collection
    // reaches the second argument, which coalesce evaluates just then.
    return "coalesce(cardinality(" + v + "), " + kNullCollection + ")";
}

}  // namespace

// The reference appears twice in the result: its value passes straight through, and only a NULL
// one is handed on to plsql$not_null. The outer parentheses let the caller subscript or select
// from the result.
std::string BodyTranslator::ElementSource(const std::string& ref)
{
    return "(coalesce(" + ref + ", \"SYS\".\"plsql$not_null\"(" + ref + ")))";
}

// True when the token stands alone between a parenthesis or comma on each side: t in f(a, t)
// qualifies, t in f(t + 1) does not. What precedes the opening parenthesis is not looked at, so a
// plain (t) qualifies too.
bool BodyTranslator::DirectArgument(int i) const
{
    int p = PrevSig(t_, i), n = Next(i);
    return p >= 0 && n < static_cast<int>(t_.size()) && (t_[p].k == K::LParen || t_[p].k == K::Comma) &&
           (t_[n].k == K::RParen || t_[n].k == K::Comma);
}

// Gives the SQL text that reads a variable's holes, or an empty string when it keeps none. The
// innermost scope declaring the name decides, so a dense local hides a sparse variable of the same
// name further out, and the package is asked only when no scope declares it.
std::string BodyTranslator::HolesOf(const std::string& var) const
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (it->vars.count(var))
            return it->sparse.count(var) ? QuotedName(var + "$DEL") : "";
    return PackageHoles(var);
}

std::string BodyTranslator::PackageHoles(const std::string& var) const
{
    return IsPackageVar(var) ? PackageVarHoles(ctx_.package, var) : "";
}

// A package's holes are read through a getter, hence the trailing parentheses. For the package
// being translated, the hidden variable may come from the body (own_) or the specification
// (spec_); for another one, only its specification is consulted.
std::string BodyTranslator::PackageVarHoles(const std::string& pkg, const std::string& var) const
{
    const std::string hidden = var + "$DEL";
    if (pkg == ctx_.package)
        return own_.variables.count(hidden) || (spec_ && spec_->variables.count(hidden))
                   ? MemberName(ctx_.owner, pkg, hidden) + "()"
                   : "";
    PackageSpec other;
    if (!FindSpec(ctx_.owner, pkg, other) || !other.variables.count(hidden))
        return "";
    return QuotedName(pkg + "." + hidden) + "()";
}

// Builds the statement that stores new holes, empty when the variable keeps none. Package holes
// are read by a function call, which cannot be assigned to, so they go through the $SET routine;
// the cast gives a bare NULL the integer[] type.
std::string BodyTranslator::SetHoles(const std::string& var, const std::string& holes) const
{
    if (!PackageHoles(var).empty())
        return "PERFORM " + MemberName(ctx_.owner, ctx_.package, var + "$DEL$SET") + "((" + holes + ")::integer[]);";
    std::string h = HolesOf(var);
    return h.empty() ? "" : h + " := " + holes + ";";
}

// Only a lone variable name can bring holes with it. Any other expression, such as a call or a
// constructor, yields the SQL word NULL, which means no holes, so the result can always be placed
// in an assignment.
std::string BodyTranslator::HolesOfValue(int b, int e) const
{
    std::vector<int> vs = SigIndexes(t_, b, e);
    if (vs.size() == 1 && (t_[vs[0]].k == K::Ident || t_[vs[0]].k == K::QIdent)) {
        std::string h = HolesOf(NameOf(t_[vs[0]]));
        if (!h.empty())
            return h;
    }
    return "NULL";
}

// Translates a method that reads the collection; an empty result means the name and arguments
// match none of them. Holes passed in win over those looked up by name, and an empty var turns the
// lookup off, for values that are not plain variables.
std::string BodyTranslator::CollectionMethod(const std::string& var, const std::string& v, const std::string& meth,
                                             const std::string& arg, bool margs, const std::string& holes,
                                             const std::string& limit_given)
{
    std::string h = !holes.empty() || var.empty() ? holes : HolesOf(var);
    std::string size = SizeOf(v);
    bool bare = !margs || arg == "()";
    // The array keeps its length after DELETE(n), so the holes are subtracted: length 5 with holes
    // {2,4} counts 3.
    if (meth == "COUNT" && bare)
        return h.empty() ? size : "(" + size + " - coalesce(cardinality(" + h + "), 0))";
    if ((meth == "FIRST" || meth == "LAST") && bare) {
        // The size test raises the error for a NULL collection, and the CASE without ELSE gives
        // NULL for an empty one.
        std::string dense = meth == "FIRST" ? "(CASE WHEN " + size + " > 0 THEN 1 END)"
                                            : "(CASE WHEN " + size + " > 0 THEN cardinality(" + v + ") END)";
        if (h.empty())
            return dense;
        // With holes, the search starts just outside the array and moves inward: for length 5,
        // FIRST starts at 0 going up and LAST at 6 going down. The last argument is the direction,
        // true for upward.
        return "(CASE WHEN " + h + " IS NULL THEN " + dense + " ELSE \"SYS\".plsql$nt_neighbour(cardinality(" + v +
               "), " + h + ", " + (meth == "FIRST" ? "0" : "cardinality(" + v + ") + 1") + ", " +
               (meth == "FIRST" ? "true" : "false") + ") END)";
    }
    if (meth == "LIMIT" && bare) {
        std::string limit = !limit_given.empty() ? limit_given : var.empty() ? "" : LimitOf(var);
        // A collection without a bound answers NULL, typed as integer, but a NULL collection must
        // still raise its error first, hence the CASE around both.
        return "(CASE WHEN " + v + " IS NULL THEN " + kNullCollection + " ELSE " +
               (limit.empty() ? "NULL::integer" : limit) + " END)";
    }
    if (!margs || arg == "()")
        return "";
    if (meth == "EXISTS") {
        // Never an error: a NULL collection has no elements.
        std::string in = "(" + arg + " BETWEEN 1 AND coalesce(cardinality(" + v + "), 0))";
        if (h.empty())
            return in;
        // Holes are integers, so the argument is rounded before the comparison. ANY over a NULL
        // array gives NULL, which coalesce turns into false, so no holes means nothing is
        // excluded.
        return "(" + in + " AND NOT coalesce(round(" + arg + ")::integer = ANY(" + h + "), false))";
    }
    if (meth == "NEXT" || meth == "PRIOR") {
        // The clamps let an index far outside the array still find its neighbour: with size 3,
        // NEXT(-5) is 1 and PRIOR(10) is 3, while NEXT(3) and PRIOR(1) fall off the end and give
        // NULL.
        std::string dense = meth == "NEXT"
                                ? "(CASE WHEN greatest(" + arg + " + 1, 1) <= " + size + " THEN greatest(" + arg +
                                      " + 1, 1) END)"
                                : "(CASE WHEN least(" + arg + " - 1, " + size + ") >= 1 THEN least(" + arg + " - 1, " +
                                      size + ") END)";
        if (h.empty())
            return dense;
        return "(CASE WHEN " + h + " IS NULL THEN " + dense + " ELSE \"SYS\".plsql$nt_neighbour(cardinality(" + v +
               "), " + h + ", " + arg + ", " + (meth == "NEXT" ? "true" : "false") + ") END)";
    }
    return "";
}

// Resolves a type written as one name or as owner.type to its element type, and returns an empty
// string if it is not a collection type. As a side effect, a bounded type records its limit under
// var.
std::string BodyTranslator::SchemaCollectionType(const std::vector<int>& ts, std::map<std::string, std::string>& limits,
                                                 const std::string& var)
{
    bool qualified = ts.size() == 3 && t_[ts[1]].k == K::Dot;
    if (ts.size() != 1 && !qualified)
        return "";
    for (int k : ts)
        if (t_[k].k != K::Ident && t_[k].k != K::QIdent && t_[k].k != K::Dot)
            return "";
    std::string owner = qualified ? NameOf(t_[ts[0]]) : ctx_.owner, type = NameOf(t_[ts.back()]);
    PackageSpec spec;
    // A standalone collection type is recognised as a specification that has an element type under
    // its own name and no methods; an ordinary package fails this test.
    if (!FindSpec(owner, type, spec) || !spec.elements.count(type) || !spec.methods.empty())
        return "";
    if (spec.limits.count(type))
        limits[var] = spec.limits.at(type);
    return spec.elements.at(type);
}

// The parameter must already be entered in the innermost scope's collections, because the test
// starts there. Index-by tables and anything with a limit are ruled out.
bool BodyTranslator::NestedTableParameter(const std::string& name, const std::vector<int>& ts) const
{
    const Scope& sc = scopes_.back();
    if (!sc.collections.count(name) || sc.assocs.count(name) || sc.limits.count(name) || ts.empty())
        return false;
    // A VARRAY keeps no holes.
    const std::string type = NameOf(t_[ts.back()]);
    // An unqualified type name can be declared in any enclosing scope, in the package body or in
    // its specification, so a limit found in one of them marks it as a VARRAY.
    if (ts.size() == 1) {
        for (const Scope& s : scopes_)
            if (s.limits.count(type))
                return false;
        for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
            if (ps && ps->limits.count(type))
                return false;
        return true;
    }
    PackageSpec other;
    return !(FindSpec(ctx_.owner, NameOf(t_[ts[0]]), other) && other.limits.count(type));
}

// The hidden list runs parallel to the routine's parameters, with an empty entry where a parameter
// takes no holes. Holes travel only when both sides have them: a named entry at position a and an
// argument that is a lone sparse variable.
std::string BodyTranslator::HolesOfArgument(int b, int e, const std::vector<std::string>* hidden, size_t a) const
{
    if (!hidden || a >= hidden->size() || (*hidden)[a].empty())
        return "";
    std::vector<int> vs = SigIndexes(t_, b, e);
    if (vs.size() != 1 || (t_[vs[0]].k != K::Ident && t_[vs[0]].k != K::QIdent))
        return "";
    return HolesOf(NameOf(t_[vs[0]]));
}

// Tells whether the variable at k is an argument whose holes the called routine receives as well.
bool BodyTranslator::TakesHolesAlong(int k) const
{
    // The call it stands in: the parenthesis before it, and its position.
    size_t position = 0;
    int depth = 0, open = -1;
    // Walking backwards, a closing parenthesis opens a nested group whose commas must not count.
    // For t in f(a, g(b, c), t) the result is position 2, counted from zero. The depth-- inside
    // the condition also runs when the comparison fails, and that is what closes a nested group.
    for (int p = PrevSig(t_, k); p >= 0; p = PrevSig(t_, p)) {
        if (t_[p].k == K::RParen)
            ++depth;
        else if (t_[p].k == K::LParen && depth-- == 0) {
            open = p;
            break;
        } else if (t_[p].k == K::Comma && depth == 0)
            ++position;
    }
    int name = open > 0 ? PrevSig(t_, open) : -1;
    if (name < 0 || (t_[name].k != K::Ident && t_[name].k != K::QIdent))
        return false;
    // Scopes are searched from the inside out, and a routine that has no hidden parameters ends
    // the search, so it hides an outer one of the same name that has them.
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto hp = it->holes_params.find(NameOf(t_[name]));
        if (hp != it->holes_params.end())
            return !HolesOfArgument(k, Next(k), &hp->second, position).empty();
        if (it->routines.count(NameOf(t_[name])))
            return false;
    }
    return false;
}

// Registers the parameter as sparse, so that HolesOf answers for it from then on, and appends the
// hidden variable to the declarations. The returned statement calls plsql$sparse_whole only if
// holes remain when it runs; an empty string means the parameter keeps none.
std::string BodyTranslator::SparseOutParameter(const std::string& name, const std::vector<int>& ts,
                                               std::string& declare)
{
    if (!NestedTableParameter(name, ts))
        return "";
    Scope& sc = scopes_.back();
    sc.sparse.insert(name);
    declare += " " + QuotedName(name + "$DEL") + " integer[];";
    return "IF " + QuotedName(name + "$DEL") + " IS NOT NULL THEN PERFORM \"SYS\".plsql$sparse_whole(); END IF; ";
}

// Empty parentheses and no parentheses both give an empty list, so EXTEND and EXTEND() are
// translated alike.
std::vector<std::string> BodyTranslator::MethodArgs(int m, int semi)
{
    int open = Next(m);
    std::vector<std::string> args;
    if (open < semi && t_[open].k == K::LParen)
        for (auto [ab, ae] : SplitCommas(t_, open + 1, Match(t_, open)))
            if (HasSig(t_, ab, ae))
                args.push_back(Expr(ab, ae));
    return args;
}

// Translates the methods that change a collection: head is the name used for lookups, v the SQL
// text that is read and assigned.
std::string BodyTranslator::CollectionChange(const std::string& head, const std::string& v, int m, int semi)
{
    std::string meth = Upper(t_[m].text);
    // When elem_copy_ is set, the element type and limit come from the copy members and not from
    // head. Holes are decided separately, by holes_copy_ alone.
    std::string elem = elem_copy_.empty() ? ElementOf(head) : elem_copy_;
    std::string limit = elem_copy_.empty() ? LimitOf(head) : limit_copy_;
    std::string h = holes_copy_.empty() ? HolesOf(head) : holes_copy_;
    // An IN parameter is read-only, its elements and size too.
    if (const Scope* sc = FindVar(head); sc && sc->in_params.count(head)) {
        int at = PrevSig(t_, PrevSig(t_, m));
        Semantic(at, at, 363, "expression '" + head + "' cannot be used as an assignment target");
    }
    std::vector<std::string> args = MethodArgs(m, semi);
    std::string null_check = "IF " + v + " IS NULL THEN PERFORM " + kNullCollection + "; END IF; ";
    // plsql$resize is called here only for a NULL or full array, for instance length 3 with limit
    // 3; otherwise the statement is just the array_append.
    if (meth == "EXTEND" && args.empty()) {
        // One element: appended in place, so a loop of EXTENDs stays linear.
        return "IF " + v + " IS NULL" + (limit.empty() ? "" : " OR cardinality(" + v + ") >= " + limit) +
               " THEN PERFORM \"SYS\".plsql$resize(cardinality(" + v + "), 1, " +
               (limit.empty() ? "NULL" : limit) + ", true); END IF; " + v + " := array_append(" + v + ", " +
               NewElement(elem) + ");";
    }
    if (meth == "EXTEND" && args.size() <= 2) {
        // EXTEND(n, i) appends n copies of element i.
        std::string count = "\"SYS\".plsql$resize(cardinality(" + v + "), " + (args.empty() ? "1" : "(" + args[0] + ")") +
                            ", " + (limit.empty() ? "NULL" : limit) + ", true)";
        // Without a second argument the new elements are fresh ones. With one, the source index
        // goes through plsql$at, or through plsql$at_nt with the holes when the table keeps them.
        std::string fill = NewElement(elem);
        if (args.size() == 2)
            fill = v + "[\"SYS\".\"" + std::string(h.empty() ? "plsql$at" : "plsql$at_nt") + "\"(" + v + ", (" +
                   args[1] + ")" + (h.empty() ? "" : ", " + h) + ")]";
        return v + " := " + v + " || array_fill(" + fill + ", ARRAY[" + count + "]);";
    }
    // In this mode the result of plsql$resize is the upper bound of the slice, so it is the length
    // to keep, whereas for EXTEND it is the number of elements to add.
    if (meth == "TRIM" && args.size() <= 1) {
        std::string text = null_check + v + " := " + v + "[1:\"SYS\".plsql$resize(cardinality(" + v + "), " +
                           (args.empty() ? "1" : "(" + args[0] + ")") + ", NULL, false)];";
        // This has to follow the slice: cardinality(v) must already be the new length when the
        // holes are trimmed to it.
        if (!h.empty())
            text += " " + h + " := \"SYS\".plsql$nt_trimmed(" + h + ", cardinality(" + v + "));";
        return text;
    }
    // The value becomes an empty array and not NULL, so the collection stays initialised, and with
    // no elements left there are no holes to remember.
    if (meth == "DELETE" && args.empty())
        return null_check + v + " := '{}';" + (h.empty() ? "" : " " + h + " := NULL;");
    if (meth == "DELETE" && args.size() <= 2) {
        if (!limit.empty()) {
            // A VARRAY loses elements only at its end.
            Refuse(m, 306, "PLS-00306: wrong number or types of arguments in call to 'DELETE'");
        }
        if (h.empty())
            Restriction(m, "DELETE(n) of a nested table that is a record field or an IN parameter");
        // Only the holes change; the array keeps its elements and length. With one argument the
        // first and last are the same, so DELETE(3) removes the range 3 to 3.
        return null_check + h + " := \"SYS\".plsql$nt_delete(cardinality(" + v + "), " + h + ", (" + args[0] +
               "), (" + args.back() + "));";
    }
    Fail(m, "\n\n   extend delete trim");
}

// Assigns to a scope's sparse table and sets its holes in the same step, since old holes would
// otherwise hide elements of the new value. An empty result means the target is not such a
// variable and leaves the assignment to the caller.
std::string BodyTranslator::SparseAssign(int i, int assign, int semi)
{
    std::vector<int> ts = SigIndexes(t_, i, assign);
    if (ts.size() != 1 || (t_[ts[0]].k != K::Ident && t_[ts[0]].k != K::QIdent))
        return "";
    std::string h = HolesOf(NameOf(t_[ts[0]]));
    if (h.empty() || !PackageHoles(NameOf(t_[ts[0]])).empty())
        return "";
    std::string target = QuotedName(NameOf(t_[ts[0]]));
    std::vector<int> vs = SigIndexes(t_, Next(assign), semi);
    if (vs.size() == 1 && (t_[vs[0]].k == K::Ident || t_[vs[0]].k == K::QIdent) &&
        !HolesOf(NameOf(t_[vs[0]])).empty())
        // One such table to another: its holes go along.
        return target + " := " + CollectionRef(NameOf(t_[vs[0]])) + "; " + h + " := " + HolesOf(NameOf(t_[vs[0]])) + ";";
    // The FindVar test keeps a field of a local record from being taken for a package variable.
    if (vs.size() == 3 && t_[vs[0]].k == K::Ident && t_[vs[1]].k == K::Dot && !FindVar(NameOf(t_[vs[0]]))) {
        // Another package's: its value and holes through their getters.
        std::string pkg = NameOf(t_[vs[0]]), var = NameOf(t_[vs[2]]);
        std::string holes = PackageVarHoles(pkg, var);
        if (!holes.empty())
            return target + " := " +
                   (pkg == ctx_.package ? MemberName(ctx_.owner, pkg, var) : QuotedName(pkg + "." + var)) + "(); " +
                   h + " := " + holes + ";";
    }
    // A value from any other expression has no holes, so the old ones are cleared.
    return target + " := " + Expr(Next(assign), semi) + "; " + h + " := NULL;";
}

// Adds a variable to the innermost scope unless an enclosing one already has it, so nested blocks
// share the same bulk state. The search relies on the spaces around the name, which the line that
// appends must keep.
void BodyTranslator::DeclareOnce(const std::string& name, const std::string& type)
{
    for (const Scope& s : scopes_)
        if (s.extras.find(" " + name + " ") != std::string::npos)
            return;
    scopes_.back().extras += " " + name + " " + type + ";";
}

// Handles the INDICES OF and VALUES OF forms and returns an empty string for a plain range. The
// result ends inside an open block and an open loop, which must be closed after the FORALL
// statement.
std::string BodyTranslator::ForallSource(int var, int from, int range_end)
{
    bool indices = W(from, "INDICES");
    if (!indices && !W(from, "VALUES"))
        return "";
    int of = Expect(Next(from), "OF", "\n\n   of");
    int c = of;
    if (c >= range_end || (t_[c].k != K::Ident && t_[c].k != K::QIdent))
        Fail(c, "\n\n   <an identifier>");
    std::string name = NameOf(t_[c]);
    if (ElementOf(name).empty())
        Fail(c, "\n\n   <a collection>");
    int between = Next(c);
    std::string lo, hi;
    if (indices && between < range_end && W(between, "BETWEEN")) {
        // The search for AND jumps over parenthesised groups, so an AND inside a call or
        // subexpression of the lower bound does not end it.
        int and_ = Next(between);
        while (and_ < range_end && !W(and_, "AND"))
            and_ = t_[and_].k == K::LParen ? Next(Match(t_, and_)) : Next(and_);
        if (and_ >= range_end)
            Fail(and_, "\n\n   and");
        lo = Expr(Next(between), and_);
        hi = Expr(Next(and_), range_end);
    } else if (between < range_end) {
        Fail(between, indices ? "\n\n   between" : "\n\n   insert update delete merge execute");
    }
    std::string ref = CollectionRef(name), key = AssocKeyOf(name), h = HolesOf(name);
    // Lists the indexes that still exist: length 4 with holes {2} gives 1, 3 and 4. A NULL
    // collection counts as length 0 and gives none.
    std::string existing = "generate_series(1, coalesce(cardinality(" + ref + "), 0)) g" +
                           (h.empty() ? "" : " WHERE NOT coalesce(g = ANY(" + h + "), false)");
    // For a collection of {10,20,30,40} with hole 2, INDICES gives {1,3,4} and VALUES gives
    // {10,30,40}. An index-by table supplies its key or value array directly.
    std::string list;
    if (indices)
        list = !key.empty() ? "(" + ref + ").k" : "ARRAY(SELECT g FROM " + existing + ")";
    else
        list = !key.empty() ? "(" + ref + ").v" : "ARRAY(SELECT (" + ref + ")[g] FROM " + existing + " ORDER BY g)";
    // The bounds filter the indexes and need not exist themselves: BETWEEN 2 AND 3 over {1,3,4}
    // leaves {3}.
    if (!lo.empty())
        list = "ARRAY(SELECT b FROM unnest(" + list + ") b WHERE b BETWEEN " + lo + " AND " + hi + ")";
    std::string v = QuotedName(NameOf(t_[var]));
    // FOREACH raises an error on a NULL array, so an empty one takes its place and the loop body
    // simply does not run.
    return "DECLARE " + v + " integer; BEGIN FOREACH " + v + " IN ARRAY coalesce((" + list +
           ")::integer[], '{}') LOOP ";
}

// Produces the text around a FORALL statement in four pieces. They must be emitted in order and
// with the same save_exceptions, because the loop opened by kStart is closed in kEnd and the block
// opened before the statement is closed after it.
std::string BodyTranslator::ForallStep(ForallPart part, const std::string& index, bool save_exceptions)
{
    const std::string keys = "\"SQL$BULK_K\"", counts = "\"SQL$BULK_N\"", rows = "\"FORALL$ROWS\"";
    const std::string failed = "\"SQL$BULK_EI\"", codes = "\"SQL$BULK_EC\"", n = "\"FORALL$N\"";
    const std::string raise = "PERFORM \"SYS\".plsql$bulk_errors(" + failed + ");";
    switch (part) {
    case ForallPart::kStart:
        DeclareOnce(keys, "integer[] := '{}'");
        DeclareOnce(counts, "integer[] := '{}'");
        DeclareOnce(rows, "integer");
        DeclareOnce(failed, "integer[] := '{}'");
        DeclareOnce(codes, "integer[] := '{}'");
        DeclareOnce(n, "integer");
        // The arrays and totals are reset at each start, since the declared variables are shared
        // by the FORALLs of a block.
        if (!save_exceptions)
            return keys + " := '{}'; " + counts + " := '{}'; " + rows + " := 0; ";
        // ORA-24381 is raised by a second pass that starts on the FORALL's
        // own line, so the error stack names that line.
        return keys + " := '{}'; " + counts + " := '{}'; " + rows + " := 0; " + failed + " := '{}'; " + codes +
               " := '{}'; " + n + " := 0; FOR \"FORALL$PASS\" IN 1..2 LOOP IF \"FORALL$PASS\" = 2 THEN " +
               (InHandledBody() ? "BEGIN " + raise + GuardCatch() : raise) + " EXIT; END IF; ";
    // The counter is the iteration's position, not the index value: over indexes 1, 3 and 4, a
    // failure at index 3 is recorded as iteration 2.
    case ForallPart::kBeforeStatement:
        return save_exceptions ? n + " := " + n + " + 1; BEGIN " : "";
    // A failed iteration sets its row count to 0 and still gets an entry, which keeps the keys and
    // counts arrays aligned. Counts of 3, a failure and 2 give {3,0,2} and a total of 5.
    case ForallPart::kAfterStatement:
        // A failed iteration of SAVE EXCEPTIONS is undone alone and noted
        // with its iteration's number and Oracle's (positive) code. The
        // statement is SQL: a value too long or too large for its column is
        // ORA-12899 / ORA-01438 there, not PL/SQL's VALUE_ERROR.
        return (save_exceptions ? " EXCEPTION WHEN OTHERS THEN " + failed + " := array_append(" + failed + ", " + n +
                                      "); " + codes + " := array_append(" + codes +
                                      ", CASE SQLSTATE WHEN '22001' THEN 12899 WHEN '22003' THEN CASE WHEN "
                                      "SQLERRM ~ 'out of range|overflows' THEN 1426 ELSE 1438 END ELSE "
                                      "-\"SYS\".\"PLSQL$SQLCODE\"(SQLSTATE, SQLERRM) END); \"SQL$ROWCOUNT\" := 0; END;"
                                : "") +
               " " + keys + " := array_append(" + keys + ", " + index + "); " + counts + " := array_append(" + counts +
               ", \"SQL$ROWCOUNT\"); " + rows + " := " + rows + " + \"SQL$ROWCOUNT\";";
    // The last iteration's row count is replaced by the total over all iterations.
    case ForallPart::kEnd:
        return " \"SQL$ROWCOUNT\" := " + rows + ";" + (save_exceptions ? " END LOOP;" : "");
    }
    return "";
}

// Translates the bulk attributes and sets last to the final token consumed. It declares the arrays
// it reads, so the attribute has variables to refer to even where no FORALL has declared them yet.
std::string BodyTranslator::BulkAttribute(const std::string& attr, int a, int e, int& last)
{
    int open = Next(a);
    if (attr == "BULK_ROWCOUNT") {
        if (open >= e || t_[open].k != K::LParen)
            Fail(open, "\n\n   (");
        DeclareOnce("\"SQL$BULK_K\"", "integer[] := '{}'");
        DeclareOnce("\"SQL$BULK_N\"", "integer[] := '{}'");
        last = Match(t_, open);
        // The counts are looked up by index value through the parallel keys array, since the
        // indexes of a FORALL may start above 1 or have gaps.
        return "\"SYS\".plsql$bulk_rowcount(\"SQL$BULK_K\", \"SQL$BULK_N\", (" + Expr(open + 1, last) + "))";
    }
    DeclareOnce("\"SQL$BULK_EI\"", "integer[] := '{}'");
    DeclareOnce("\"SQL$BULK_EC\"", "integer[] := '{}'");
    if (open < e && t_[open].k == K::Dot && W(Next(open), "COUNT")) {
        last = Next(open);
        return "coalesce(cardinality(\"SQL$BULK_EI\"), 0)";
    }
    if (open < e && t_[open].k == K::LParen) {
        int close = Match(t_, open);
        int dot = Next(close), field = Next(dot);
        if (dot < e && t_[dot].k == K::Dot && (W(field, "ERROR_INDEX") || W(field, "ERROR_CODE"))) {
            std::string arr = W(field, "ERROR_INDEX") ? "\"SQL$BULK_EI\"" : "\"SQL$BULK_EC\"";
            last = field;
            // ERROR_INDEX and ERROR_CODE read the same position of two parallel arrays, and the
            // subscript goes through plsql$at as for an ordinary collection element.
            return arr + "[\"SYS\".\"plsql$at\"(" + arr + ", (" + Expr(open + 1, close) + "))]";
        }
        Fail(field, "\n\n   error_index error_code");
    }
    Fail(open, "\n\n   . (");
}

}  // namespace sandbox::plsql
