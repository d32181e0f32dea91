#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. The sample
# project under examples/ can be opened from File / 開く.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
exec ./build/src/app/mirnkt3 "$@"
