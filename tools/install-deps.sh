#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing, then the browser tests' npm
# packages (tests/web, pinned by its package-lock.json). Uses sudo when not root.
set -euo pipefail
cd "$(dirname "$0")/.."
# haproxy: the load balancer of the leaderboard's several-servers test and bench.
# The web build: Emscripten (its optimizer needs node-acorn), Chromium for its tests, node and npm,
# brotli for the compressed copies of the page's files.
PKGS=(g++ cmake make pkg-config clang-format libsdl2-dev nlohmann-json3-dev zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth openbox libx11-dev
  libmicrohttpd-dev libsqlite3-dev libpq-dev postgresql haproxy clang libclang-rt-14-dev libcurl4-openssl-dev emscripten node-acorn chromium brotli)
command -v node >/dev/null || PKGS+=(nodejs)
command -v npm >/dev/null || PKGS+=(npm)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

npm_packages() {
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
