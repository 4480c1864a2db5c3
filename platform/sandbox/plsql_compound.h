#pragma once
// Compound triggers on the server: the names their state and their extra
// server triggers go by, and the statements that make those triggers.
#include <string>
#include <vector>

namespace sandbox::plsql {

// The package-like name the trigger's declarations live under ("T$CMP").
std::string CompoundStateName(const std::string& trigger);
// The server triggers beside the one named after the trigger (which fires
// before each statement), one per row or after-statement section written.
// Their names start with "$UPD$", which the dictionary leaves out.
std::vector<std::string> CompoundParts(const std::string& trigger, const std::vector<std::string>& sections);
// CREATE TRIGGER statements for all of them; `clauses` is "events ON table".
void CompoundTriggers(const std::string& trigger, const std::string& clauses, const std::string& function,
                      const std::vector<std::string>& sections, std::vector<std::string>& ddl);

}  // namespace sandbox::plsql
