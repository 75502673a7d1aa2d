// Restarting a program under a console host of its own: a program that needs
// a screen and keyboard (the picture viewer) and was started from a shell
// replaces itself with the console host, which then runs it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace machine {

// Replaces the running process with the console host "kestra" of the
// directory that holds this executable, as "kestra -- program arguments...".
// The arguments are passed to the host as they are, never through a shell.
// Returns only when the host cannot be started: the host's path, for the
// caller's message.
std::string RestartUnderHost(std::string_view program, std::span<const std::string> arguments);

}  // namespace machine
