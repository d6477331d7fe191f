# Shared by the scripts beside it: Debian packages, the project's Wine prefix, and builds.
# shellcheck shell=bash

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

export WINEPREFIX=${VRT_WINEPREFIX:-$root/build/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=mscoree,mshtml,winedbg.exe,winemenubuilder.exe=
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1

win64_packages=(cmake ninja-build ccache g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine wine64
  fonts-liberation)
sanitize_packages=(g++ wine64-tools libwine-dev zlib1g-dev)
win32_packages=(g++-mingw-w64-i686-posix qemu-user libwine:i386)

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs those of the named packages that the machine lacks.
need_packages() {
  local package missing=()
  for package; do
    [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing ${missing[*]}"
  if [[ ${missing[*]} == *:i386* ]]; then as_root dpkg --add-architecture i386; fi
  as_root apt-get -qq update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq install -y --no-install-recommends "${missing[@]}" >/dev/null
}

# Whether the kernel runs 32-bit programs itself: without, they run under an emulator, and take most of a minute to start.
runs_32_bits_natively() {
  /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

# Starts Wine for the rest of the calling script, unless it runs already, and makes the prefix on first use.
# Wine's background processes inherit their output, so here it goes nowhere: they would hold a pipe open.
start_wine() {
  mkdir -p "$WINEPREFIX"
  if wineserver -p >/dev/null 2>&1; then trap 'wineserver -k || true' EXIT; fi
  wine cmd /c exit </dev/null >/dev/null 2>&1
  name_fonts wine
}

# name_fonts LOADER...: names the fonts of fonts.reg in WINEPREFIX on its first use; LOADER runs a program there.
name_fonts() {
  [ ! -e "$WINEPREFIX/.ready" ] || return 0
  "$@" regedit /S "$root/scripts/fonts.reg" </dev/null >/dev/null 2>&1
  touch "$WINEPREFIX/.ready"
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  configure "$preset"
  cmake --build "$root/build/$preset" --target "${@:-all}"
}

configure() {
  [ -e "$root/build/$1/build.ninja" ] || cmake -S "$root" --preset "$1" >/dev/null
  cmake --build "$root/build/$1" --target build.ninja >/dev/null
}
