// The machine layer's whole contract: programs and subsystems include this
// header and never a host header (SDL, termios, POSIX).
#pragma once

#include "machine/clock.h"
#include "machine/console.h"
#include "machine/dosfs.h"
#include "machine/errors.h"
#include "machine/files.h"
#include "machine/memory.h"
#include "machine/program.h"
#include "machine/text.h"
#include "machine/video.h"
