#!/usr/bin/env bash
# Installs what is missing, builds, and starts Fenlor ("romsmith" starts Romsmith).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_missing
build
program="fenlor"
if [ "${1:-}" = "romsmith" ]; then program="romsmith"; shift; fi
if [ ! -x "$BUILD_DIR/bin/$program" ]; then
    echo "$program is not part of this build yet." >&2
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a "$BUILD_DIR/bin/$program" "$@"
fi
exec "$BUILD_DIR/bin/$program" "$@"
