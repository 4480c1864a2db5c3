// Compound triggers: one trigger function serves every timing point. The
// server fires it as several triggers (the statement's BEFORE trigger always,
// since it starts the shared state afresh); the function picks the section by
// when and at which level it fires. The declarations are kept like a
// package's variables, under the trigger's own name.
#include "sandbox/plsql_compound.h"

#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"

namespace sandbox::plsql {

using namespace tok;

std::string CompoundStateName(const std::string& trigger) { return trigger + "$CMP"; }

std::vector<std::string> CompoundParts(const std::string& trigger, const std::vector<std::string>& sections)
{
    std::vector<std::string> parts;
    for (const std::string& code : sections)
        if (code != "BS")
            parts.push_back("$UPD$CMP$" + trigger + "$" + code);
    return parts;
}

void CompoundTriggers(const std::string& trigger, const std::string& clauses, const std::string& function,
                      const std::vector<std::string>& sections, std::vector<std::string>& ddl)
{
    auto create = [&](const std::string& name, const std::string& timing, const char* level) {
        ddl.push_back("CREATE OR REPLACE TRIGGER " + QuotedName(name) + " " + timing + " " + clauses + " FOR EACH " +
                      level + " EXECUTE FUNCTION " + function + "()");
    };
    create(trigger, "BEFORE", "STATEMENT");
    std::vector<std::string> parts = CompoundParts(trigger, sections);
    size_t k = 0;
    for (const std::string& code : sections) {
        if (code == "BS")
            continue;
        const std::string& name = parts[k++];
        if (code == "BR")
            create(name, "BEFORE", "ROW");
        else if (code == "AR")
            create(name, "AFTER", "ROW");
        else if (code == "AS")
            create(name, "AFTER", "STATEMENT");
        else
            create(name, "INSTEAD OF", "ROW");
    }
}

std::string BodyTranslator::StateTarget(int b, int e, std::string& after)
{
    std::vector<int> ts = SigIndexes(t_, b, e);
    if (ts.size() != 1 || t_[ts[0]].k != K::Ident || !IsPackageVar(NameOf(t_[ts[0]])))
        return Target(b, e);
    std::string name = NameOf(t_[ts[0]]);
    std::string copy = QuotedName("PKG$" + name);
    std::string type = own_.variables.count(name) ? own_.variables.at(name) : spec_->variables.at(name);
    std::string& extras = scopes_.back().extras;
    if (extras.find(" " + copy + " ") == std::string::npos)
        extras += " " + copy + " " + type + ";";
    after += " PERFORM " + MemberName(ctx_.owner, ctx_.package, name + "$SET") + "(" + copy + ");";
    return copy;
}

int BodyTranslator::TimingPoint(int i, std::string& code) const
{
    if (W(i, "BEFORE") || W(i, "AFTER")) {
        std::string when = W(i, "BEFORE") ? "B" : "A";
        int j = Next(i);
        if (W(j, "STATEMENT")) {
            code = when + "S";
            return Next(j);
        }
        if (W(j, "EACH") && W(Next(j), "ROW")) {
            code = when + "R";
            return Next(Next(j));
        }
        return -1;
    }
    if (W(i, "INSTEAD") && W(Next(i), "OF") && W(Next(Next(i)), "EACH") && W(Next(Next(Next(i))), "ROW")) {
        code = "IR";
        return Next(Next(Next(Next(i))));
    }
    return -1;
}

std::string BodyTranslator::CompoundTriggerBody(int at, std::vector<std::string>& sections)
{
    int n = static_cast<int>(t_.size());
    spec_ = &own_;
    compound_ = true;
    std::string code;
    // Subprograms of the declarations call one another.
    for (int k = at; k < n && !W(k, "BEFORE") && !W(k, "AFTER") && !W(k, "INSTEAD"); k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = Match(t_, k);
            continue;
        }
        if ((W(k, "PROCEDURE") || W(k, "FUNCTION")) && Next(k) < n)
            KnowMember(k);
    }
    Out init;
    init.Put("#variable_conflict use_column ");
    init.Put("BEGIN ");
    int i = at;
    while (i < n && !W(i, "BEFORE") && !W(i, "AFTER") && !W(i, "INSTEAD") && !W(i, "END")) {
        if (W(i, "PROCEDURE") || W(i, "FUNCTION")) {
            std::string name = NameOf(t_[Next(i)]);
            RoutineInfo ri;
            i = Routine(i, MemberName(ctx_.owner, ctx_.package, name), &ri);
            continue;
        }
        i = Declaration(i, init, true);
    }
    init.Put(" END");
    ddl.push_back(RoutineDdl("FUNCTION", MemberName(ctx_.owner, ctx_.package, "$SPEC$INIT"), "", "void", init.s));

    const std::string row_return = "CASE WHEN \"tg_op\" = 'DELETE' THEN \"old\" ELSE \"new\" END";
    trigger_return_ = "CASE WHEN \"tg_level\" = 'STATEMENT' THEN NULL ELSE " + row_return + " END";
    Out o, ar;
    std::string ar_mark;
    o.Put("#variable_conflict use_column ");
    o.To(LineOf(at));
    std::string mark = NewMark();
    o.Put("DECLARE \"SQL$ROWCOUNT\" integer := 0; " + mark + " BEGIN ");
    // An AFTER EACH ROW section runs right after its row is stored, as
    // Oracle runs it: the server would queue it to the statement's end, so
    // the row is noted and its section run from the next row's first BEFORE
    // trigger or, for the last row, from the AFTER row trigger
    // (trigger_after_rows.sql). The section itself is a routine of its own.
    std::string dispatch = NewMark();
    o.Put(dispatch);
    // Every triggering statement fires the statement's BEFORE trigger first:
    // there the trigger is compiled again when INVALID and its state starts.
    o.Put("IF \"tg_level\" = 'STATEMENT' AND \"tg_when\" = 'BEFORE' THEN PERFORM \"SYS\".\"PLSQL$TRIGGER_READY\"(" +
          SqlLiteral(ctx_.owner) + ", \"tg_name\"); PERFORM " + MemberName(ctx_.owner, ctx_.package, "$SPEC$INIT") +
          "(); END IF; ");
    if (!ctx_.trigger_when.empty())
        o.Put("IF \"tg_level\" = 'ROW' THEN IF NOT coalesce((" + ctx_.trigger_when + "), false) THEN RETURN " +
              row_return + "; END IF; END IF; ");
    static const std::map<std::string, std::string> tests = {
        {"BS", "\"tg_when\" = 'BEFORE' AND \"tg_level\" = 'STATEMENT'"},
        {"BR", "\"tg_when\" = 'BEFORE' AND \"tg_level\" = 'ROW'"},
        {"AR", "\"tg_when\" = 'AFTER' AND \"tg_level\" = 'ROW'"},
        {"AS", "\"tg_when\" = 'AFTER' AND \"tg_level\" = 'STATEMENT'"},
        {"IR", "\"tg_when\" = 'INSTEAD OF'"}};
    while (i < n && !W(i, "END")) {
        int is = TimingPoint(i, code);
        if (is < 0 && (W(i, "BEFORE") || W(i, "AFTER")))
            Fail(Next(i), "\n\n   each statement");
        if (is < 0)
            Fail(i, "\n\n   after before end instead");
        for (const std::string& seen : sections)
            if (seen == code)
                Fail(i, "\n\n   end");  // a timing point written twice
        sections.push_back(code);
        bool after_row = code == "AR";
        Out& into = after_row ? ar : o;
        if (after_row) {
            ar.Put("#variable_conflict use_column ");
            ar.To(LineOf(i));
            ar_mark = NewMark();
            ar.Put("DECLARE \"SQL$ROWCOUNT\" integer := 0; " + ar_mark + " BEGIN ");
            if (!ctx_.trigger_when.empty())
                ar.Put("IF NOT coalesce((" + ctx_.trigger_when + "), false) THEN RETURN; END IF; ");
        } else {
            o.To(LineOf(i));
        }
        int begin = Expect(is, "IS", "\n\n   is");
        if (!after_row)
            o.Put("IF " + tests.at(code) + " THEN ");
        // The routine hands no row back, and its :NEW cannot be changed.
        std::string kept_return = trigger_return_;
        if (after_row)
            trigger_return_.clear();
        after_row_section_ = after_row;
        scopes_.push_back(Scope{});
        std::string section_mark = NewMark();
        into.Put("DECLARE " + section_mark + " ");
        section_end_ = true;
        i = BlockRest(begin, into, "");
        marks_[section_mark] = scopes_.back().extras;
        scopes_.pop_back();
        after_row_section_ = false;
        trigger_return_ = kept_return;
        into.Put(after_row ? " RETURN; END" : " END IF;");
    }
    if (sections.empty())
        Fail(i, "\n\n   after before instead");
    o.To(LineOf(i));
    i = Expect(i, "END", "\n\n   end");
    if (i < n && t_[i].k != K::Semi)
        i = Next(i);  // END name
    if (i < n && t_[i].k != K::Semi)
        Fail(i, "\n\n   ;");
    if (i < n)
        TextAfterUnit(Next(i));
    o.Put(" RETURN " + trigger_return_ + "; END");
    marks_[mark] = scopes_.back().extras;
    if (!ar_mark.empty()) {
        marks_[ar_mark] = scopes_.back().extras;
        marks_[dispatch] =
            "IF \"tg_level\" = 'ROW' AND \"tg_when\" = 'AFTER' THEN PERFORM \"SYS\".plsql$after_rows(); RETURN NULL; "
            "END IF; IF \"tg_level\" = 'ROW' AND \"tg_when\" = 'BEFORE' THEN "
            "IF pg_catalog.left(\"tg_name\", 6) = '$UPD$!' THEN PERFORM \"SYS\".plsql$after_rows(); RETURN " +
            row_return + "; END IF; IF pg_catalog.left(\"tg_name\", 1) = '~' THEN PERFORM \"SYS\".plsql$after_row_note("
            "\"tg_relid\", \"tg_name\", \"tg_op\", \"new\"::text, \"old\"::text); RETURN " + row_return +
            "; END IF; END IF; ";
        compound_after_row = Finish(ar.s);
    }
    return Finish(o.s);
}

}  // namespace sandbox::plsql
