/*
 * Turns CREATE TYPE and DROP TYPE into server SQL in two stages. RewriteTypeDdl walks the
 * significant tokens, fills a TypeDdl and swaps the token list for a CREATE TYPE or CREATE DOMAIN;
 * a DROP leaves the tokens alone and is answered whole in `drop_call`. CreateTypeStatement then
 * wraps the emitted text in one DO block with the steps that go before and after it. Between the
 * two the caller supplies `ddl.source`, since the first stage records only where TYPE stands.
 */
#include "sandbox/type_ddl.h"

#include "sandbox/text_case.h"

namespace sandbox::tok {

namespace {

// An empty owner becomes SQL NULL, which the lookup of a replaced type coalesces to the current
// schema.
std::string Lit(const std::string& v)
{
    return v.empty() ? std::string("NULL") : SqlLiteral(v);
}

}  // namespace

// On false `t` is untouched, but `ddl` may already hold `replace`, `type_at` or a name, so its
// fields count only after true.
bool RewriteTypeDdl(Toks& t, TypeDdl& ddl)
{
    const std::vector<int> s = SigIndexes(t);
    // Gives "" past the end and for tokens that are not plain identifiers, so the keyword tests
    // below need no bounds check of their own.
    auto U = [&](size_t k) { return k < s.size() && t[s[k]].k == K::Ident ? Upper(t[s[k]].text) : std::string(); };
    size_t k = 1;
    if (U(0) == "DROP" && U(1) == "TYPE" && U(2) != "BODY" && s.size() >= 3) {
        k = 2;
        std::string owner, name = NameOf(t[s[k]]);
        if (k + 2 < s.size() && t[s[k + 1]].k == K::Dot) {
            owner = name;
            name = NameOf(t[s[k + 2]]);
            k += 2;
        }
        // For DROP TYPE scott.t FORCE, k has moved from 2 to 4 over the owner and the dot, so
        // FORCE is found at 5.
        ddl.drop_call = "SELECT \"SYS\".drop_oracle_type(" + Lit(owner) + ", " + SqlLiteral(name) + ", " +
                        (U(k + 1) == "FORCE" ? "true" : "false") + ", true)";
        return true;
    }
    if (U(0) != "CREATE")
        return false;
    if (U(1) == "OR" && U(2) == "REPLACE") {
        ddl.replace = true;
        k = 3;
    }
    if (U(k) == "EDITIONABLE" || U(k) == "NONEDITIONABLE")
        ++k;
    if (U(k) != "TYPE" || U(k + 1) == "BODY" || k + 1 >= s.size())
        return false;
    ddl.type_at = t[s[k]].pos;
    const size_t name_at = ++k;
    ddl.name = NameOf(t[s[k]]);
    if (k + 2 < s.size() && t[s[k + 1]].k == K::Dot) {
        ddl.owner = ddl.name;
        ddl.name = NameOf(t[s[k + 2]]);
        k += 2;
    }
    const size_t name_end = k;
    ++k;
    if (U(k) == "FORCE")
        ++k;
    if (U(k) != "AS" && U(k) != "IS")
        return false;
    ++k;
    Toks name = Slice(t, s[name_at], s[name_end] + 1);
    Toks out;
    if (U(k) == "OBJECT" && k + 1 < s.size() && t[s[k + 1]].k == K::LParen) {
        const int open = s[k + 1];
        const int close = Match(t, open);
        if (close >= static_cast<int>(t.size()))
            return false;
        // Methods need a type body, which has no counterpart here.
        for (int i = open + 1; i < close; ++i)
            if (Is(t, i, "MEMBER") || Is(t, i, "STATIC") || Is(t, i, "CONSTRUCTOR") || Is(t, i, "MAP") ||
                Is(t, i, "ORDER"))
                return false;
        out.push_back(Raw("CREATE TYPE ", t[s[0]].pos));
        Add(out, name);
        out.push_back(Raw(" AS "));
        Add(out, Slice(t, open, close + 1));
        // [NOT] FINAL changes nothing while no type can be UNDER another.
        ddl.not_instantiable = NotInstantiable(t, close + 1);
    } else {
        std::string bound;
        if (U(k) == "TABLE" && U(k + 1) == "OF") {
            k += 2;
        } else if ((U(k) == "VARRAY" || (U(k) == "VARYING" && U(k + 1) == "ARRAY")) && k + 3 < s.size()) {
            // Steps over VARRAY or VARYING ARRAY to the parenthesis. In VARRAY(10) OF NUMBER the
            // bound is then the token at k + 1, OF stands at k + 3 and the element type starts at
            // k + 4.
            k += U(k) == "VARRAY" ? 1 : 2;
            if (t[s[k]].k != K::LParen || t[s[k + 1]].k != K::Number || t[s[k + 2]].k != K::RParen ||
                U(k + 3) != "OF")
                return false;
            bound = t[s[k + 1]].text;
            k += 4;
        } else {
            return false;
        }
        if (k >= s.size())
            return false;
        // The element type runs to NOT NULL or the end.
        size_t end = k;
        while (end < s.size() && U(end) != "NOT")
            ++end;
        out.push_back(Raw("CREATE DOMAIN ", t[s[0]].pos));
        Add(out, name);
        out.push_back(Raw(" AS "));
        Add(out, Slice(t, s[k], s[end - 1] + 1));
        out.push_back(Raw("[]"));
        // VARRAY(10) OF NUMBER gets CHECK (cardinality(VALUE) <= 10). A NULL collection passes,
        // because a CHECK that yields NULL counts as met.
        if (!bound.empty())
            out.push_back(Raw(" CONSTRAINT \"VARRAY_LIMIT\" CHECK (cardinality(VALUE) <= " + bound + ")"));
    }
    ddl.create = true;
    t = out;
    return true;
}

bool NotInstantiable(const Toks& t, int from)
{
    // The two words must be adjacent: in NOT FINAL NOT INSTANTIABLE the first NOT fails the test
    // and the second one matches.
    for (int k = from; k < static_cast<int>(t.size()); k = NextSig(t, k))
        if (Is(t, k, "NOT") && Is(t, NextSig(t, k), "INSTANTIABLE"))
            return true;
    return false;
}

std::string NotInstantiableStatement(const std::string& owner, const std::string& name)
{
    // Must keep starting with "SELECT ": CreateTypeStatement cuts those seven characters off to
    // run it with PERFORM.
    return "SELECT \"SYS\".plsql$not_instantiable(" + Lit(owner) + ", " + SqlLiteral(name) + ")";
}

std::string CreateTypeStatement(const TypeDdl& ddl, const std::string& create, int& prefix_length,
                                const std::string& after)
{
    std::string prefix = "DO $vz_type$BEGIN ";
    if (ddl.replace) {
        // The type made anew in its place is still the one first created
        // (object_times.sql takes the time when the new type is made).
        prefix += "PERFORM pg_catalog.set_config('sandbox.replaced_type_created', coalesce((SELECT t.created::text "
                  "FROM \"SYS\".sandbox_object_times t WHERE t.obj = pg_catalog.to_regtype(pg_catalog.format('%I.%I', "
                  "coalesce(" + Lit(ddl.owner) + ", pg_catalog.current_schema()), " + SqlLiteral(ddl.name) +
                  "))), ''), true); ";
        prefix += "PERFORM \"SYS\".drop_oracle_type(" + Lit(ddl.owner) + ", " + SqlLiteral(ddl.name) +
                  ", false, false); ";
    }
    // Measured before `create` is appended, so it is exactly the offset at which `create` begins.
    prefix_length = static_cast<int>(prefix.size());
    // (The text goes as hex: nothing the user wrote can end the block's quotes.)
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // Unsigned, because a byte above 127 held in a signed char would shift to a negative index.
    // The letter T (0x54) gives "54".
    for (unsigned char c : ddl.source) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    const std::string keep =
        ddl.source.empty() ? ""
                           : " PERFORM \"SYS\".ora_keep_type_source(" + Lit(ddl.owner) + ", " + SqlLiteral(ddl.name) +
                                 ", pg_catalog.convert_from(pg_catalog.decode('" + hex + "', 'hex'), 'UTF8'));";
    // The constructor step follows `create` because it needs the new type, and the NOT
    // INSTANTIABLE step comes after it, even after `after`, because it changes that constructor.
    // PL/pgSQL discards a result only through PERFORM, so substr(7) drops "SELECT " and a
    // non-empty `after` must begin with just that. A failing step undoes the whole block.
    return prefix + create + "; PERFORM \"SYS\".create_type_constructor(" + Lit(ddl.owner) + ", " +
           SqlLiteral(ddl.name) + ");" + keep + (after.empty() ? "" : " PERFORM " + after.substr(7) + ";") +
           (ddl.not_instantiable ? " PERFORM " + NotInstantiableStatement(ddl.owner, ddl.name).substr(7) + ";" : "") +
           " END$vz_type$";
}

}  // namespace sandbox::tok
