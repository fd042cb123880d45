// What the hidapi functions call around their work so that a preloaded
// simulator can be configured and driven from outside. In the static
// library (test programs) these do nothing.
#pragma once

#include <string>

namespace pagersim::detail {

// At the start of every hidapi call: the first call configures the
// simulator from the environment; every call takes the control lines that
// have arrived.
void Enter();
// After a command has been received: log it and rewrite the state file if
// the state changed.
void AfterCommand(const std::string& command);
// A report the program has read (its text up to the first NUL): logged.
void Delivered(const std::string& report);
// A handle opened or closed: logged as OPEN or CLOSE.
void Note(const char* event);
// True when something outside the process can still send a report
// (a control channel is open), so a blocking read may wait for it.
bool ControlOpen();

} // namespace pagersim::detail
