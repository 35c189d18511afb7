#!/usr/bin/env bash
# Installs what is missing, builds Fenlor and Romsmith, and runs every test.
# The benchmarks are built too, so that none stops compiling unseen; they
# are not run. Extra arguments go to CMake (for example -DFENLOR_SANITIZE=ON).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The OWFS test of Romsmith's 1-Wire adapter starts an owserver of its own.
PACKAGES+=(owserver)
install_missing
build -DFENLOR_BUILD_BENCHMARKS=ON "$@"
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
