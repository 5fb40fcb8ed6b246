#!/usr/bin/env bash
# Builds the page into build/web/ and serves it on http://127.0.0.1:PORT/ (default 8080) until
# Ctrl+C. build/web/index.html also works opened straight from the disk.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
scripts/setup.sh web
echo "Kmitavka: http://127.0.0.1:$port/  (or open build/web/index.html)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
