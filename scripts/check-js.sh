#!/usr/bin/env bash
# Fails when ESLint finds a fault in the project's JavaScript (web/, tests/web/, bench/web/; the
# rules are in eslint.config.mjs, the versions pinned in package-lock.json).
# Usage: scripts/check-js.sh [--fix]
#   --fix  also rewrites what ESLint can mend by itself.
set -euo pipefail
cd "$(dirname "$0")/.."

eslint=node_modules/.bin/eslint
if [ ! -x "$eslint" ]; then
  echo "check-js: ESLint is not installed (scripts/setup.sh dev test installs it)" >&2
  exit 2
fi
"$eslint" --max-warnings 0 "$@" .
echo "check-js: ESLint found no faults"
