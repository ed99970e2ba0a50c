#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing, then the browser tests' npm
# packages (tests/web, pinned by its package-lock.json). Uses sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."
# Two groups: what building and playing the game needs (`make play`: the compiler, the libraries the
# build links, and GoogleTest, which configuring the build looks for), and what the tests add (`make test`
# and CI: the virtual display and window manager for the window tests, PostgreSQL for the store's
# tests, HAProxy for the several-servers test and bench, clang and its runtime for the fuzzers, clang-format, Emscripten with its optimizer's parser,
# brotli for the web build's compressed copies, Chromium, node and npm for the web build and its browser tests, curl and python3 for the documents' examples).
#   tools/install-deps.sh play    the first group
#   tools/install-deps.sh [all]   both, then the browser tests' npm packages
GROUP=${1:-all}
PKGS=(g++ cmake make pkg-config libsdl2-dev libx11-dev nlohmann-json3-dev zlib1g-dev libcurl4-openssl-dev
  libsqlite3-dev libpq-dev libmicrohttpd-dev libgtest-dev libgmock-dev)
if [ "$GROUP" != play ]; then
  PKGS+=(libbenchmark-dev xvfb xauth openbox postgresql haproxy clang libclang-rt-14-dev clang-format emscripten node-acorn brotli chromium curl python3)
  command -v node >/dev/null || PKGS+=(nodejs)
  command -v npm >/dev/null || PKGS+=(npm)
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

npm_packages() {
  [ "$GROUP" = play ] && return 0
  # Only when the lock file changed since the last install, so an offline rebuild still works.
  local dir=tests/web
  if [ ! -f "$dir/node_modules/.package-lock.json" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    echo "Installing the browser tests' npm packages (npm ci in $dir)"
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  npm_packages
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
npm_packages
