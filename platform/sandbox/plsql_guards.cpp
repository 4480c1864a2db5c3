// Blocks with exception handlers, translated so that a handled error undoes
// only the failing statement's work and COMMIT / ROLLBACK can run inside.
//
//   DECLARE ... BEGIN                         (no subtransaction: no EXCEPTION)
//     <<"EXC$k">> BEGIN
//       BEGIN stmt; EXCEPTION WHEN OTHERS THEN <catch> END;   -- one guard per simple statement
//       COMMIT;                                               -- unguarded
//     END;
//     IF "W$" = k THEN <the handlers, on the saved error>
//     ELSIF "W$" <> 0 THEN EXIT "EXC$outer"; END IF;
//   END;
//
// A guard's catch picks the innermost enclosing block whose handlers take
// the error ("W$"), saves the error and leaves to that block's label (an
// error for a block further out passes the inner handlers on by EXIT). When
// no block takes it, the guard re-raises it where it stands, so the error
// keeps its own line and stack.
#include <algorithm>

#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"

namespace sandbox::plsql {

using tok::K;

namespace {

std::string Label(int id)
{
    return "\"EXC$" + std::to_string(id) + "\"";
}

std::string Saved(int id)
{
    return "\"E$" + std::to_string(id) + "\"";
}

}  // namespace

int BodyTranslator::HandlersOf(int begin) const
{
    int n = static_cast<int>(t_.size());
    int depth = 0;
    for (int k = begin; k < n; k = Next(k)) {
        if (t_[k].k == K::LParen) {
            k = tok::Match(t_, k);
            if (k >= n)
                return -1;
            continue;
        }
        int prev = tok::PrevSig(t_, k);
        bool after_end = prev >= 0 && W(prev, "END");
        if (W(k, "BEGIN") || (!after_end && (W(k, "IF") || W(k, "LOOP") || W(k, "CASE")))) {
            ++depth;
        } else if (W(k, "END")) {
            if (--depth <= 0)
                return -1;
        } else if (depth == 1 && W(k, "EXCEPTION") && W(Next(k), "WHEN")) {
            return k;
        }
    }
    return -1;
}

bool BodyTranslator::InHandledBody() const
{
    for (const Handled& h : handled_)
        if (!h.handling)
            return true;
    return false;
}

bool BodyTranslator::Guarded(int i) const
{
    return InHandledBody() && !in_run_ && Guardable(i);
}

std::string BodyTranslator::SavepointState(const std::string& name) const
{
    for (auto f = frames_.rbegin(); f != frames_.rend(); ++f)
        for (auto r = f->regions.rbegin(); r != f->regions.rend(); ++r)
            if (r->first == name)
                return r->second;
    return "";
}

bool BodyTranslator::Guardable(int i) const
{
    int n = static_cast<int>(t_.size());
    if (t_[i].k == K::Op && t_[i].text == "<")
        return false;  // a label
    // ROLLBACK TO a savepoint the unit never set fails as a statement does
    // (ORA-01086), for the block's handlers to take.
    if (W(i, "ROLLBACK") && W(Next(i), "TO")) {
        int j = Next(Next(i));
        if (W(j, "SAVEPOINT"))
            j = Next(j);
        if (j < n && (t_[j].k == K::Ident || t_[j].k == K::QIdent)) {
            std::string name = NameOf(t_[j]);
            bool absorbed = handler_depth_ > 0 && std::find(absorbed_savepoints_.begin(), absorbed_savepoints_.end(),
                                                            name) != absorbed_savepoints_.end();
            return !absorbed && SavepointState(name).empty();
        }
    }
    // FORALL's statement is guarded for each index: earlier iterations' work stays.
    for (const char* w : {"DECLARE", "BEGIN", "IF", "CASE", "LOOP", "WHILE", "FOR", "FORALL", "COMMIT", "ROLLBACK",
                          "SAVEPOINT", "GOTO", "EXIT", "CONTINUE"})
        if (W(i, w))
            return false;
    int next = Next(i);
    if (W(i, "NULL") && next < n && t_[next].k == K::Semi)
        return false;
    // RETURN hands back an expression that may fail; a trigger's or
    // constructor's RETURN has none of its own.
    if (W(i, "RETURN"))
        return next < n && t_[next].k != K::Semi && !ctx_.trigger && !constructor_;
    return true;
}

std::string BodyTranslator::HandledBlocks(int& target) const
{
    std::string blocks;
    target = 0;
    for (auto h = handled_.rbegin(); h != handled_.rend(); ++h) {
        if (h->handling)
            continue;
        if (!target)
            target = h->id;
        blocks += (blocks.empty() ? "" : ";") + std::to_string(h->id) + ":" + h->match;
    }
    return blocks;
}

std::string BodyTranslator::GuardCatch() const
{
    // Kept short: every guarded statement carries it, and the server
    // prepares each of its expressions when the unit is compiled.
    int target = 0;
    std::string blocks = HandledBlocks(target);
    return " EXCEPTION WHEN OTHERS THEN GET STACKED DIAGNOSTICS \"X$S\" = RETURNED_SQLSTATE, \"X$M\" = MESSAGE_TEXT, "
           "\"X$D\" = PG_EXCEPTION_DETAIL, \"X$SC\" = SCHEMA_NAME, \"X$T\" = TABLE_NAME, \"X$C\" = COLUMN_NAME, "
           "\"X$N\" = CONSTRAINT_NAME, \"X$X\" = PG_EXCEPTION_CONTEXT; \"W$\" := \"SYS\".plsql$handler_of(\"X$S\", "
           "\"X$M\", \"X$X\", '" + blocks + "'); IF \"W$\" = 0 THEN " + NotHandledHere() + " END IF; EXIT " +
           Label(target) + "; END;";
}

bool BodyTranslator::GuardsCondition(const std::string& condition) const
{
    return InHandledBody() && !in_run_ && MayFail(condition);
}

std::string BodyTranslator::TestOf(const std::string& condition, const std::string& before,
                                   const std::string& after) const
{
    if (!GuardsCondition(condition))
        return before + condition + after;
    return "BEGIN \"C$\" := (" + condition + ");" + GuardCatch() + " " + before + "\"C$\"" + after;
}

int BodyTranslator::OpenHandled(Out& o)
{
    // What the guards share lives in the outermost such block of the routine.
    if (handled_.empty())
        scopes_.back().extras += " \"W$\" integer := 0; \"X$S\" text; \"X$M\" text; \"X$D\" text; \"X$SC\" text; "
                                 "\"X$T\" text; \"X$C\" text; \"X$N\" text; \"X$X\" text; \"C$\" boolean; \"CB$\" integer; "
                                 "\"FL$\" numeric; \"FH$\" numeric;";
    Handled h;
    h.id = ++handled_counter_;
    h.match = NewMark();
    handled_.push_back(h);
    scopes_.back().extras += " " + Saved(h.id) + " text[]; \"SQLCODE$\" integer; \"SQLERRM$\" text;";
    o.Put("<<" + Label(h.id) + ">> BEGIN ");
    return h.id;
}

std::string BodyTranslator::HandledDispatch(int id) const
{
    std::string e = Saved(id);
    return " END; IF \"W$\" = " + std::to_string(id) + " THEN \"W$\" := 0; " + e +
           " := ARRAY[\"X$S\", \"X$M\", \"X$D\", \"X$SC\", \"X$T\", \"X$C\", \"X$N\"]; " +
           // A SELECT INTO that found no row or too many is the latest SQL
           // statement, wherever it ran: SQL%ROWCOUNT is 0, or the 1 row
           // fetched before the second; a change that failed changed no row.
           // (A RAISE of those exceptions is no statement and keeps it.)
           "IF " + e + "[2] LIKE 'query returned %' AND " + e + "[1] IN ('P0002', 'P0003') THEN "
           "\"SQL$ROWCOUNT\" := (" + e + "[1] = 'P0003')::int; ELSIF \"X$X\" ~* "
           "'^SQL statement \"\\s*(INSERT|UPDATE|DELETE|MERGE)\\M' THEN \"SQL$ROWCOUNT\" := 0; END IF; "
           "\"SQLCODE$\" := "
           "\"SYS\".\"PLSQL$SQLCODE\"(" + e + "[1], " + e + "[2], \"X$X\"); \"SQLERRM$\" := \"SYS\".\"PLSQL$SQLERRM\"(" +
           e + "[1], " + e + "[2], \"X$X\"); " +
           // What the error means depends on where it arose (a string put
           // into a NUMBER variable is ORA-06502, in a query ORA-01722): a
           // RAISE in the handler hands it on with that meaning kept.
           e + "[2] := coalesce(\"SYS\".plsql$value_error(" + e + "[1], " + e + "[2], \"X$X\"), "
           "\"SYS\".plsql$statement_error(" + e + "[1], " + e + "[2], \"X$X\"), " + e + "[2]); "
           // FORMAT_ERROR_STACK tells the error as Oracle's text, as SQLERRM
           // does; a user-defined exception there is the unhandled one.
           "PERFORM \"SYS\".plsql$remember_error(CASE WHEN \"SQLCODE$\" = 1 THEN "
           "'ORA-06510: PL/SQL: unhandled user-defined exception' ELSE \"SQLERRM$\" END, \"X$X\", \"X$D\");";
}

std::string BodyTranslator::HandledEnd(int id) const
{
    // An error for a block further out passes these handlers by.
    std::string outer;
    for (auto h = handled_.rbegin(); h != handled_.rend(); ++h)
        if (h->id != id && !h->handling) {
            outer = " ELSIF \"W$\" <> 0 THEN EXIT " + Label(h->id) + ";";
            break;
        }
    return outer + " END IF; ";
}

std::string BodyTranslator::Reraise() const
{
    std::string e = Saved(handling_ids_.back());
    return "RAISE EXCEPTION USING ERRCODE = " + e + "[1], MESSAGE = " + e + "[2], DETAIL = " + e + "[3], SCHEMA = " + e +
           "[4], TABLE = " + e + "[5], COLUMN = " + e + "[6], CONSTRAINT = " + e + "[7];";
}

BodyTranslator::GuardState BodyTranslator::LeaveGuards()
{
    GuardState s{std::move(handled_), std::move(handling_ids_)};
    handled_.clear();
    handling_ids_.clear();
    return s;
}

void BodyTranslator::RestoreGuards(GuardState&& s)
{
    handled_ = std::move(s.handled);
    handling_ids_ = std::move(s.handling);
}

}  // namespace sandbox::plsql
