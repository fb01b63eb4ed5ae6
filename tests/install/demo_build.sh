#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# demo_build.sh SOURCE BUILD: the three programs configure and build without
# GoogleTest and Google Benchmark, and neither links nor includes them.
set -euo pipefail
SOURCE=$1 BUILD=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
programs="qormgr qormgrsu qorcmd"

# Configured as make demo does it, with the two packages out of reach.
cmake -S "$SOURCE" -B "$WORK/demo" -G Ninja -DQOR_TESTS=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  >"$WORK/configure.log" 2>&1 || { cat "$WORK/configure.log"; fail "configure without GoogleTest"; }
commands=$(ninja -C "$WORK/demo" -t commands $programs)
! grep -qiE 'gtest|gmock|benchmark' <<<"$commands" || fail "the demo build uses GoogleTest or benchmark"
! grep -qE "$SOURCE/(tests|bench|fuzz)/" <<<"$commands" || fail "the demo build compiles tests"

# In the full build: no object of the programs depends on their headers.
objects=$(ninja -C "$BUILD" -t inputs $programs | grep '\.o$')
[ -n "$objects" ] || fail "no objects found for $programs"
headers=$(cd "$BUILD" && ninja -t deps $objects)
! grep -qiE 'gtest|gmock|benchmark' <<<"$headers" || fail "a program includes GoogleTest or benchmark"

# The package check of make demo names only what the demo needs.
demo_packages=$(make -s -C "$SOURCE" --no-print-directory print-demo-packages)
[ "$demo_packages" = "build-essential cmake ninja-build libncurses-dev libarchive-dev pkgconf zlib1g-dev" ] ||
  fail "make demo checks for: $demo_packages"
echo "demo build: passed"
