// ROLLBACK TO a savepoint from inside an IF, with statements after it in
// the same arm: Oracle undoes the work since the savepoint and goes on with
// the next statement of the arm. The server undoes work only by leaving a
// subtransaction block that began at the savepoint, so the IFs around the
// ROLLBACK TO end right there, the block ends with them, and the IFs open
// again for the arms they were in (each arm notes in a variable of its IF
// that it was taken): the arm goes on after the rollback, and an arm taken
// without reaching the ROLLBACK TO goes on too, in the same new IFs.
#include <string>
#include <vector>

#include "sandbox/plsql_body.h"

namespace sandbox::plsql {

std::string BodyTranslator::IfArmStart(size_t at)
{
    IfFrame& f = ifs_[at];
    ++f.arm;
    f.split_in_arm = false;
    f.arm_marks.push_back(NewMark());
    return f.arm_marks.back();
}

std::string BodyTranslator::IfArmsAfterSplit(size_t at) const
{
    // The IF that opened again holds only the arm that went on: an arm
    // taken before it leaves the later ones alone.
    const IfFrame& f = ifs_[at];
    return f.split_in_arm ? "ELSIF \"" + f.var + "\" <> 0 THEN NULL; " : "";
}

int BodyTranslator::IfArmChain(std::vector<int>& chain) const
{
    // From the innermost IF out, as long as only IF arms lie between the
    // statement and the list around them: returns that list's frame.
    int r = static_cast<int>(frames_.size()) - 1;
    while (r >= 0 && frames_[r].if_arm >= 0 && frames_[r].regions.empty() && !frames_[r].loop) {
        chain.push_back(frames_[r].if_arm);
        --r;
    }
    return r;
}

std::string BodyTranslator::CloseIfArms(const std::vector<int>& chain) const
{
    std::string text;
    for (int c : chain)
        for (int k = 0; k <= ifs_[c].nested; ++k)
            text += "END IF; ";
    return text;
}

std::string BodyTranslator::ReopenIfArms(const std::vector<int>& chain)
{
    std::string text;
    for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
        IfFrame& f = ifs_[*c];
        if (f.var.empty()) {
            f.var = "IF$" + std::to_string(++mark_counter_);
            scopes_.back().extras += " \"" + f.var + "\" integer := 0;";
        }
        f.used = true;
        f.nested = 0;
        f.split_in_arm = true;
        text += "IF \"" + f.var + "\" = " + std::to_string(f.arm) + " THEN ";
    }
    return text;
}

std::string BodyTranslator::SplitAtRollback(const std::string& state)
{
    if (in_run_ || !goto_targets_.empty())
        return "";
    // Only IF arms may lie between the ROLLBACK TO and the list that set
    // the savepoint, and that savepoint must be the list's last.
    std::vector<int> chain;
    const int r = IfArmChain(chain);
    if (chain.empty() || r < 0 || frames_[r].regions.empty() || frames_[r].regions.back().second != state)
        return "";
    std::string text = "RAISE EXCEPTION USING ERRCODE = '" + state + "', MESSAGE = 'ROLLBACK TO SAVEPOINT'; " +
                       CloseIfArms(chain);
    text += "EXCEPTION WHEN SQLSTATE '" + state + "' THEN NULL; END; ";
    ++frames_[r].opens.back().second;
    text += ReopenIfArms(chain);
    return text;
}

std::string BodyTranslator::SplitAtCommit(int i)
{
    if (in_run_ || !goto_targets_.empty())
        return "";
    // A COMMIT or ROLLBACK in an IF arm inside the statement list that set
    // savepoints (`IF bad THEN ROLLBACK TO s; ELSE COMMIT; END IF;`): it
    // erases them, so their subtransaction blocks end right before it (the
    // server commits in none) and the IFs open again for the arm it is in,
    // as at a ROLLBACK TO. Only savepoints of that one list may be open.
    std::vector<int> chain;
    const int r = IfArmChain(chain);
    if (chain.empty() || r < 0 || frames_[r].regions.empty() ||
        open_regions_ != static_cast<int>(frames_[r].regions.size()))
        return "";
    // A ROLLBACK TO further on runs where this statement did not: its
    // savepoint must stay.
    const int n = static_cast<int>(t_.size());
    for (int k = Next(i); k < n; k = Next(k))
        if (W(k, "ROLLBACK") && W(Next(k), "TO"))
            return "";
    ListFrame& f = frames_[r];
    std::string text = CloseIfArms(chain);
    // A ROLLBACK TO one of them in an earlier arm lies inside its block.
    std::vector<std::pair<std::string, std::string>> ended, other;
    for (const auto& p : f.pending) {
        bool closed = false;
        for (const auto& region : f.regions)
            closed = closed || region.second == p.second;
        (closed ? ended : other).push_back(p);
    }
    ResolveRollbacks(ended, true);
    f.pending = other;
    for (auto region = f.regions.rbegin(); region != f.regions.rend(); ++region) {
        text += "EXCEPTION WHEN SQLSTATE '" + region->second + "' THEN NULL; END; ";
        --open_regions_;
    }
    f.regions.clear();
    text += ReopenIfArms(chain);
    return text;
}

}  // namespace sandbox::plsql
