#!/usr/bin/env bash
# Installe ce qui manque, construit et lance tous les tests.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/installer-dependances.sh"
# Un avertissement de notre code fait échouer la construction des tests.
"$racine/scripts/construire.sh" -DMONIPLEX_AVERTISSEMENTS_FATALS=ON
cd "$racine/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
