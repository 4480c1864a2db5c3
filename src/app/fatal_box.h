#pragma once
// The "Fatal Exception" box. The dying program cannot draw from its signal
// handler, so the handler starts the program's own executable anew in a mode
// that only shows the box, and waits for it.

namespace fatal_box {

// From now on a fatal signal shows the box, naming the support address of
// the loaded settings.
void Arm(const char* argv0);

// Whether the command line is the one the handler starts the box with.
bool IsBoxCommand(int argc, char** argv);

// Shows the box for that command line; the process's exit code. Without a
// display it shows nothing (the dying program has written the lines).
int Run(int argc, char** argv);

}  // namespace fatal_box
