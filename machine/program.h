// Programs of the machine: hand-over (the running program is replaced by
// another, keeping the shared memory and the console connection), child
// programs with exit codes, and ending a program.
#pragma once

#include <string>
#include <string_view>

namespace machine {

// Replaces the running program with the one a DOS path names ("K:\KESTRA1.EXE"
// names the executable kestra1 of that directory).  Never returns: when the
// target cannot be started the program ends with run-time error 53.
[[noreturn]] void HandOverTo(std::string_view dos_path);

// Starts a child program and waits for it.  command_line: the program name
// (a DOS path; a bare name is looked for in the program directory of the host)
// and its arguments separated by blanks.  Returns the child's exit code, or -1
// when it could not be started.
int StartChild(std::string_view command_line);

// Ends the program with an exit code.
[[noreturn]] void EndProgram(int exit_code);

// Host path of the executable for a program name ("KESTRA1", "KESTRA1.EXE"):
// the host's program directory + lower-case base name.
std::string ProgramExecutable(std::string_view program_name);

}  // namespace machine
