#!/usr/bin/env bash
# Épreuve : SIGKILL à des moments tirés au hasard d'une sauvegarde complète
# de Moniplex.ini et d'une conversion d'ancien fichier, 1000 fois chacune
# (ou le nombre donné). Le fichier est toujours l'ancien ou le nouveau, et
# aucun provisoire ne reste après le nettoyage du démarrage suivant.
#   profils.sh [fois]
set -euo pipefail
source "$(dirname "$0")/commun.sh"
fois="${1:-1000}"
construire mpx-epreuve-profils
code=0
for mode in sauver convertir; do
  "$construction/epreuves/mpx-epreuve-profils" tuer "$mode" "$fois" "$travail/$mode" || code=1
done
exit "$code"
