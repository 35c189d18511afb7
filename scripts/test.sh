#!/usr/bin/env bash
# Installs what is missing, builds Fenlor and Romsmith, and runs every test.
# Extra arguments go to CMake (for example -DFENLOR_SANITIZE=ON).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
build "$@"
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
