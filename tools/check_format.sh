#!/bin/sh
# Fails when a C++ file of the project strays from .clang-format (run clang-format -i on it).
#   tools/check_format.sh CLANG_FORMAT
set -eu
cd "$(dirname "$0")/.."
find app art bench colouring controls core design fuzz import output pictures sound tests tools \
     \( -name '*.h' -o -name '*.cpp' \) -print0 | xargs -0 "${1:-clang-format}" --dry-run --Werror
