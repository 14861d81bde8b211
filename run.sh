#!/usr/bin/env bash
# Installs what is missing, builds Tarvex (Release) and starts it: ./run.sh [drawing.dxf]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVEX_TESTS=OFF -DTARVEX_BENCHMARKS=OFF >/dev/null
cmake --build "$here/build-release" --target Tarvex
args=()
for a in "$@"; do
    # Relative drawing paths are meant from where the user stands.
    if [ -e "$a" ]; then args+=("$(realpath "$a")"); else args+=("$a"); fi
done
exec "$here/build-release/bin/Tarvex" "${args[@]}"
