#!/usr/bin/env bash
# Installe ce qui manque, construit et lance le tableau de bord.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/installer-dependances.sh"
"$racine/scripts/construire.sh"
if [[ ! -x "$racine/build/moniplex" ]]; then
  echo "Moniplex est construit, mais la fenêtre du tableau de bord n'existe pas encore."
  exit 0
fi
exec "$racine/build/moniplex" "$@"
