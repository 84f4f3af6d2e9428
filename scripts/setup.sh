#!/usr/bin/env bash
# Installs the Debian packages the build needs (idempotent), then configures and builds.
#   scripts/setup.sh [--build-dir DIR] [--sanitize] [--no-build]
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build_dir="$top/build"
sanitize=OFF
do_build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build_dir=$2; shift 2 ;;
    --sanitize) sanitize=ON; shift ;;
    --no-build) do_build=0; shift ;;
    *) echo "setup.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake ninja-build ccache pkg-config clang lld
  libgtest-dev libgmock-dev midicsv locales
  qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libqt6svg6
  libwavpack-dev wavpack
  libmp3lame-dev libvorbis-dev libogg-dev
  libavcodec-dev libavformat-dev libavutil-dev libswresample-dev
  libmpg123-dev libasound2-dev libzip-dev libcurl4-openssl-dev libssl-dev
  fluid-soundfont-gm timgm6mb-soundfont
  xvfb xauth xdotool fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "setup: installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

[ "$do_build" -eq 1 ] || exit 0

# The cache keys on paths below the checkout, so another clone of the project finds its objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$top}" CCACHE_NOHASHDIR=1
# The window tests precompile their common headers: the cache takes those with this sloppiness.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# clang compiles the sanitizer tree in about two thirds of gcc's time, and its checks see more.
compiler=()
[ "$sanitize" = OFF ] || compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSONAVELL_SANITIZE="$sanitize" "${compiler[@]}" "${launcher[@]}"
cmake --build "$build_dir"

# The user's data folder, as an installer makes it (the program does the same at its first start):
# the shipped data of the program folder linked in where missing; run-time libraries stay there.
bin=$(cd "$build_dir/bin" && pwd)
data_home=${XDG_DATA_HOME:-}
[[ $data_home == /* ]] || data_home="$HOME/.local/share"
mkdir -p "$data_home/Sonavell64"
for f in "Velorin2.sf2" "SVLFreeSFVX GM.sfvx" "33H_R&P.mid"; do
  if [ -e "$bin/$f" ] && [ ! -e "$data_home/Sonavell64/$f" ]; then
    ln -sfn "$bin/$f" "$data_home/Sonavell64/$f" || echo "setup: $f is not linked into the data folder" >&2
  fi
done
