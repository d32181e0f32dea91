#!/usr/bin/env bash
# Installs what is missing, builds and starts the program. The program keeps
# its shared settings and the working folder of a new project in the folder
# it starts in: build/program. The sample project under examples/ can be
# opened from ファイル / 開く.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
mkdir -p "$BUILD_DIR/program"
cd "$BUILD_DIR/program"
exec "../src/app/mirnkt3" "$@"
