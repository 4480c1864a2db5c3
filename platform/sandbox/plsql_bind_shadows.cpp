// A block's string bind has the size of the caller's buffer. An assignment
// `:s := v` checks its value (BindFitOpen); SELECT ... INTO :s, FETCH ...
// INTO :s, EXECUTE IMMEDIATE ... INTO :s, RETURNING ... INTO :s and an OUT
// argument :s write the bind inside the statement, where no value can be
// wrapped. There the statement reads and writes a variable of the bind's
// size instead: it takes the bind's value first and gives it back after, so
// a value too long fails the statement itself, at its line, as Oracle's
// ORA-06502 does, and leaves the bind as it was.
#include "sandbox/plsql_body.h"
#include "sandbox/plsql_names.h"

namespace sandbox::plsql {

using namespace tok;

bool BodyTranslator::WritesBindsInPlace(int i) const
{
    if (!ctx_.anonymous || i >= static_cast<int>(t_.size()))
        return false;
    const int end = StatementEnd(i);
    bool bind = false, assignment = false;
    for (int k = i; k < end; k = Next(k)) {
        bind = bind || t_[k].k == K::Bind;
        assignment = assignment || (t_[k].k == K::Op && t_[k].text == ":=");
    }
    if (!bind)
        return false;
    for (const char* word : {"SELECT", "WITH", "FETCH", "EXECUTE", "INSERT", "UPDATE", "DELETE"})
        if (W(i, word))
            return true;
    // A call: what is left of the simple statements once assignments and
    // the words that start other statements are out.
    if (assignment || (t_[i].k != K::Ident && t_[i].k != K::QIdent))
        return false;
    for (const char* word : {"IF",    "LOOP",   "WHILE",  "FOR",  "FORALL",   "BEGIN",  "DECLARE", "CASE",
                             "NULL",  "RAISE",  "RETURN", "EXIT", "CONTINUE", "GOTO",   "OPEN",    "CLOSE",
                             "COMMIT", "ROLLBACK", "SAVEPOINT", "PIPE", "SET", "LOCK", "MERGE"})
        if (W(i, word))
            return false;
    return true;
}

void BodyTranslator::ShadowBinds(size_t at, Out& o)
{
    std::string before, after;
    for (const std::string& name : shadowed_) {
        before += BindShadow(name) + " := " + BindParam(name) + "; ";
        after += " " + BindParam(name) + " := " + BindShadow(name) + ";";
        shadow_decls_.insert(name);
    }
    shadowed_.clear();
    o.s.insert(at, before);
    o.Put(after);
}

}  // namespace sandbox::plsql
