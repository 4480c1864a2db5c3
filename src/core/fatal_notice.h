#pragma once
// What the user is told when a fatal signal ends the program: the lines on
// the error stream and, once a box program is set, the same lines in a box.
// Nothing that draws may run inside a signal handler, so the box is shown by
// a process of its own, which the dying program starts and waits for.
#include <string>
#include <vector>

namespace fatal_notice {

// The lines, naming the address that problems are reported to.
std::string Lines(const std::string& supportAddress);

// What a fatal signal tells from now on. When `program` is not empty it is
// started with `arguments` (its first being the name it runs under) followed
// by the lines, and shows them.
void Set(const std::string& lines, const std::string& program = std::string(),
         const std::vector<std::string>& arguments = {});

// Async-signal-safe: writes the lines, then, when asked and a box program is
// set, starts it and returns once it has ended (the user closed the box, or
// it could not reach a display).
void Tell(bool withBox);

}  // namespace fatal_notice
