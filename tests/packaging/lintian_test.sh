#!/usr/bin/env bash
# Debian's own check of the built package: lintian reports no error and no warning (its
# informational notes are printed, not counted).
source "$(dirname "$0")/common.sh"
deb=$(ls "$deb_dir"/"${KMITAVKA_PACKAGE}_${KMITAVKA_VERSION}"_*.deb)
lintian --version
status=0
lintian --fail-on error,warning --display-info --no-tag-display-limit "$deb" || status=$?
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
echo "lintian: no errors, no warnings"
