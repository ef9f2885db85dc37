#!/usr/bin/env bash
# Installe ce qui manque, construit le programme et son copieur (ni tests ni
# mesures), puis lance le tableau de bord.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/installer-dependances.sh"
"$racine/scripts/construire.sh" moniplex moniplex-copie
echo "Pour quitter : touche Q ou bouton « Quitter » ; pour déplacer la fenêtre, faites glisser le bouton au symbole de souris."
exec "$racine/build/moniplex" "$@"
