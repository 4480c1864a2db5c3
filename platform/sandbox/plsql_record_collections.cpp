// Collections held in record fields: `r.list.COUNT`, `r.list(i)`,
// `r.list.EXTEND`. The field is a server array inside the record's
// composite value, so its methods and elements are those of any nested
// table or VARRAY with the field's value (`"R"."LIST"`) in the variable's
// place; the collection type's element and limit are kept with the record
// type, as no variable of the unit carries them.
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"
#include "sandbox/plsql_spec_registry.h"
#include "sandbox/text_case.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::FieldCollectionDeclared(const std::vector<int>& ts, FieldCollectionType& type)
{
    if (ts.size() == 1 && IsNameTok(t_[ts[0]])) {
        const std::string name = NameOf(t_[ts[0]]);
        type.elem = TypeElement(name);
        if (!type.elem.empty()) {
            type.key = TypeAssocKey(name);
            for (auto it = scopes_.rbegin(); it != scopes_.rend() && type.limit.empty(); ++it)
                if (it->limits.count(name))
                    type.limit = it->limits.at(name);
            for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
                if (type.limit.empty() && ps && ps->limits.count(name))
                    type.limit = ps->limits.at(name);
            return true;
        }
    }
    if (ts.size() == 3 && IsNameTok(t_[ts[0]]) && t_[ts[1]].k == K::Dot && IsNameTok(t_[ts[2]])) {
        // pkg.type: another package's collection type.
        PackageSpec other;
        const std::string pkg = NameOf(t_[ts[0]]), name = NameOf(t_[ts[2]]);
        if (FindSpec(ctx_.owner, pkg, other) && other.elements.count(name) && other.methods.empty()) {
            type.elem = other.elements.at(name);
            type.key = other.assoc_keys.count(name) ? other.assoc_keys.at(name) : "";
            type.limit = other.limits.count(name) ? other.limits.at(name) : "";
            return true;
        }
    }
    // A collection type of the schema (CREATE TYPE ... AS TABLE OF / VARRAY).
    std::map<std::string, std::string> limits;
    type.elem = SchemaCollectionType(ts, limits, "");
    type.limit = limits.count("") ? limits.at("") : "";
    return !type.elem.empty();
}

namespace {

const FieldCollectionType* FieldOf(const std::map<std::string, std::map<std::string, FieldCollectionType>>& types,
                                   const std::string& record, const std::string& field, bool& known)
{
    auto type = types.find(record);
    known = type != types.end();
    if (!known)
        return nullptr;
    auto f = type->second.find(field);
    return f == type->second.end() ? nullptr : &f->second;
}

}  // namespace

const FieldCollectionType* BodyTranslator::RecordFieldCollection(const std::string& record,
                                                                 const std::string& field) const
{
    bool known = false;
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
        if (const FieldCollectionType* f = FieldOf(it->field_collections, record, field, known); known)
            return f;
    // A record type the package's specification declares.
    for (const PackageSpec* ps : {static_cast<const PackageSpec*>(&own_), spec_})
        if (const FieldCollectionType* f = ps ? FieldOf(ps->field_collections, record, field, known) : nullptr; known)
            return f;
    return nullptr;
}

bool BodyTranslator::FieldCollectionAt(int i, int e, FieldCollectionRef& fc) const
{
    if (i >= e || !IsNameTok(t_[i]))
        return false;
    int dot = Next(i), f = Next(dot);
    if (dot >= e || t_[dot].k != K::Dot || f >= e || !IsNameTok(t_[f]))
        return false;
    const std::string u = NameOf(t_[i]);
    std::string field = NameOf(t_[f]), record, getter;
    const FieldCollectionType* type = nullptr;
    if (const Scope* sc = FindVar(u)) {
        record = sc->vars.at(u);
    } else if (IsPackageVar(u)) {
        record = own_.variables.count(u) ? own_.variables.at(u) : spec_->variables.at(u);
        getter = MemberName(ctx_.owner, ctx_.package, u) + "()";
    } else if (int d2 = Next(f), f2 = Next(d2); t_[i].k == K::Ident && d2 < e && t_[d2].k == K::Dot && f2 < e &&
                                                 IsNameTok(t_[f2]) && BlockLabel(u).empty() && u != ctx_.package) {
        // pkg.var.field: another package's record.
        const PackageSpec* other = SpecOf(ctx_.owner, u);
        const std::string var = NameOf(t_[f]);
        if (!other || !other->variables.count(var))
            return false;
        bool known = false;
        type = FieldOf(other->field_collections, other->variables.at(var), NameOf(t_[f2]), known);
        if (!type)
            return false;
        getter = QuotedName(u + "." + var) + "()";
        field = NameOf(t_[f2]);
        f = f2;
    } else {
        return false;
    }
    if (!type)
        type = RecordFieldCollection(record, field);
    if (!type)
        return false;
    fc.type = *type;
    fc.after = Next(f);
    fc.package = !getter.empty();
    fc.ref = fc.package ? "((" + getter + ")." + QuotedName(field) + ")" : QuotedName(u) + "." + QuotedName(field);
    return true;
}

bool BodyTranslator::FieldCollectionStatement(int i, int assign, int semi, Out& o)
{
    FieldCollectionRef fc;
    int end = assign >= 0 ? assign : semi;
    if (!FieldCollectionAt(i, end, fc) || fc.after >= end)
        return false;
    const bool element = t_[fc.after].k == K::LParen, method = t_[fc.after].k == K::Dot;
    if ((assign >= 0) != element || (!element && !method))
        return false;
    const bool assoc = !fc.type.key.empty();
    std::string v = fc.ref, pre, post;
    if (fc.package) {
        // The package's record is changed in a copy and stored back.
        PackageRecordRef ref;
        if (!PackageRecordPath(i, fc.after, ref))
            return false;
        v = ref.field;
        pre = ref.load + " ";
        post = " PERFORM " + ref.setter + "(" + ref.copy + ");";
    }
    std::string text;
    if (assoc) {
        text = FieldIndexByChange(i, fc, v, element, assign, semi);
        if (text.empty())
            return false;
    } else if (element) {
        int close = Match(t_, fc.after);
        std::string path;  // .field of a record element
        for (int k = Next(close); k < assign; k = Next(k))
            path += t_[k].k == K::Dot ? "." : QuotedName(NameOf(t_[k]));
        // A VARRAY's subscript past its limit is ORA-06532.
        text = v + (fc.type.limit.empty() ? "[\"SYS\".\"plsql$at\"(" + v + ", ("
                                          : "[\"SYS\".\"plsql$at_varray\"(" + v + ", " + fc.type.limit + ", (") +
               Expr(fc.after + 1, close) + "))]" + path + " := " +
               Expr(Next(assign), semi) + ";";
    } else {
        int m = Next(fc.after);
        if (m >= semi || !IsNameTok(t_[m]))
            return false;
        const std::string meth = Upper(t_[m].text);
        if (meth != "EXTEND" && meth != "TRIM" && meth != "DELETE")
            return false;
        // An IN parameter's fields are read-only, their collections too.
        const std::string head = NameOf(t_[i]);
        if (const Scope* sc = FindVar(head); sc && sc->in_params.count(head))
            Semantic(i, i, 363, "expression '" + head + "." + NameOf(t_[Next(Next(i))]) +
                                    "' cannot be used as an assignment target");
        elem_copy_ = fc.type.elem;
        limit_copy_ = fc.type.limit;
        holes_copy_.clear();
        // (The field is no variable: its element type and limit come along.)
        text = CollectionChange("", v, m, semi);
        elem_copy_.clear();
        limit_copy_.clear();
    }
    o.Put(pre + text + post);
    return true;
}

// An index-by table in a record field: its keys and values are changed
// beside each other in two arrays of the unit's own (the server selects
// INTO variables, not into a field's fields) and put back as the field's
// value.
std::string BodyTranslator::FieldIndexByChange(int i, const FieldCollectionRef& fc, const std::string& v, bool element,
                                               int assign, int semi)
{
    const std::string head = NameOf(t_[i]);
    if (const Scope* sc = FindVar(head); sc && sc->in_params.count(head))
        Semantic(i, i, 363, "expression '" + head + "." + NameOf(t_[Next(Next(i))]) +
                                "' cannot be used as an assignment target");
    const std::string keys = QuotedName("AA$" + head + "." + NameOf(t_[Next(Next(i))]) + "$K"),
                      vals = QuotedName("AA$" + head + "." + NameOf(t_[Next(Next(i))]) + "$V");
    // The value is cast without the element's length, so a value too long
    // fails as the field takes it rather than being cut.
    std::string elem = fc.type.elem;
    if (!elem.empty() && elem.back() == ')' && elem.find('"') == std::string::npos)
        elem.resize(elem.rfind('('));
    if (elem == "char")
        elem = "bpchar";
    DeclareOnce(keys, fc.type.key + "[]");
    DeclareOnce(vals, elem + "[]");
    const std::string into = "SELECT * INTO " + keys + ", " + vals + " FROM \"SYS\".";
    const std::string back = " " + v + " := ROW(" + keys + ", " + vals + ");";
    if (element) {
        const int close = Match(t_, fc.after);
        const std::string key = "(" + Expr(fc.after + 1, close) + ")::" + fc.type.key;
        if (close == PrevSig(t_, assign))
            return into + "plsql$aa_put((" + v + ").k, (" + v + ").v, " + key + ", (" + Expr(Next(assign), semi) +
                   ")::" + elem + ");" + back;
        // r.map(k).f := x: a copy of the element (a new one when the key is
        // not there, as assigning a field creates the element) takes the
        // value and is put back under its key.
        std::string path;
        for (int k = Next(close); k < assign; k = Next(k))
            path += t_[k].k == K::Dot ? "." : QuotedName(NameOf(t_[k]));
        const std::string copy =
            QuotedName("AA$" + head + "." + NameOf(t_[Next(Next(i))]) + "$E");
        DeclareOnce(copy, fc.type.elem);
        const std::string fresh = NewElement(fc.type.elem);
        return copy + " := " +
               (fresh.rfind("NULL::", 0) == 0
                    ? "(" + v + ").v[array_position((" + v + ").k, " + key + ")]"
                    : "coalesce((" + v + ").v[array_position((" + v + ").k, " + key + ")], " + fresh + ")") +
               "; " + copy + path + " := " +
               Expr(Next(assign), semi) + "; " + into + "plsql$aa_put((" + v + ").k, (" + v + ").v, " + key + ", " +
               copy + ");" + back;
    }
    const int m = Next(fc.after);
    if (m >= semi || !IsNameTok(t_[m]))
        return "";
    const std::string meth = Upper(t_[m].text);
    if (meth != "DELETE" && meth != "EXTEND" && meth != "TRIM")
        return "";
    const std::vector<std::string> args = MethodArgs(m, semi);
    if (meth == "DELETE" && args.empty())
        return v + " := ROW('{}', '{}');";
    if (meth == "DELETE" && args.size() <= 2)
        return into + "plsql$aa_delete((" + v + ").k, (" + v + ").v, (" + args[0] + ")::" + fc.type.key + ", (" +
               args.back() + ")::" + fc.type.key + ");" + back;
    // EXTEND and TRIM are a nested table's and a VARRAY's only.
    Fail(m, "\n\n   delete");
    return "";
}

}  // namespace sandbox::plsql
