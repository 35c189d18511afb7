# Shared by run.sh and test.sh: install what is missing, then configure and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${FENLOR_BUILD_DIR:-$ROOT/build}"

PACKAGES=(cmake ninja-build g++ ccache pkg-config libusb-1.0-0-dev umockdev qt6-base-dev qt6-serialport-dev qt6-svg-dev
          libqt6sql6-sqlite qt6-tools-dev-tools libgtest-dev libgmock-dev
          xvfb xauth poppler-utils libbenchmark-dev fonts-dejavu-core)

# Romsmith's 1-Wire docks reach their adapter with the OWFS C library.
PACKAGES+=(libow-dev)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

build() {
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
