#!/usr/bin/env bash
# Runs the KESTRA suite: installs what it needs, builds when needed, and starts
# the `kestra` command with any arguments given (default configuration).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" >/dev/null
exec "$here/build/bin/kestra" "$@"
