#pragma once

namespace vl {

// A run that is about to take another account's rights leaves the terminal it was started from, as sudo's use_pty
// does: the program goes on in a session of its own, with no descriptor of the terminal, so nothing it loads can
// push input into the terminal's shell (TIOCSTI) or read it. The part that stays keeps its rights, relays the
// program's standard input, output and error that were the terminal, passes Ctrl+C, SIGTERM, SIGHUP and SIGQUIT on,
// stops and continues with the program (Ctrl+Z, fg), and ends as the program ends, never with a core file. Where no
// terminal is reached nothing changes. False, errno set, when it could not; it returns only in the program.
bool LeaveTheTerminal();

// In the program after its change of rights (which clears it): the end of the part that stays ends the program as a
// logout would.
void EndWithTheTerminalsPart();

} // namespace vl
