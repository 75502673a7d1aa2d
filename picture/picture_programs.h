// The two picture programs' bodies: the capture program KESTRA4P and the
// viewer KESTRAV.  Their mains only call these.
#pragma once

namespace picture {

// KESTRA4P FILE: writes the 640 x 480 16-colour screen (the one its parent
// drew, in the shared machine memory) to the PCX file and returns the low
// eight bits of the writer's result as the exit code: 0 written, 255 not
// created, 254 memory short, 253 display type not supported, 252 short write
// (disk full), else the DOS error code of a failed write.  Without an
// argument it writes nothing and returns 255 (no file was created).  It
// changes nothing on the screen.
int PcxCaptureMain(int argc, char** argv);

// KESTRAV FILE: shows the picture, waits for a key and returns to text mode.
// Without an argument it prints the start message and returns 1.  Started
// without a console host, it restarts itself under one.  The exit code is the
// low eight bits of ShowPcxFile's result (0 shown).  A picture that cannot
// be shown is named with the reason in one line on the text screen ("CANNOT
// SHOW NONE.PCX: FILE NOT FOUND") and on the standard error.
int PcxViewMain(int argc, char** argv);

}  // namespace picture
