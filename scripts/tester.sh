#!/usr/bin/env bash
# Installe ce qui manque, construit et lance tous les tests.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/installer-dependances.sh"
"$racine/scripts/construire.sh"
cd "$racine/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
