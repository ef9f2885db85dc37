#!/usr/bin/env bash
# Épreuve du vrai copieur (moniplex-copie) : une entrée de la source
# échangée pendant la copie avec un lien, un répertoire ou un tube (1000
# copies chacune, ou le nombre donné), un disque plein, une destination en
# lecture seule, un arbre de 1000 niveaux. Les montages (tmpfs, en root)
# sont défaits même si l'épreuve échoue ; sans droit de monter, ces deux
# cas sont sautés et le bilan le dit.
#   copieur.sh [fois]
set -euo pipefail
source "$(dirname "$0")/commun.sh"
fois="${1:-1000}"
construire moniplex-copie mpx-epreuve-copieur
a_la_fin 'for m in "$travail"/courses "$travail"/plein/plein "$travail"/ro/ro; do mountpoint -q "$m" 2>/dev/null && umount -l "$m"; done'
exec_code=0
timeout -k 5 600 "$construction/epreuves/mpx-epreuve-copieur" "$construction/moniplex-copie" "$travail" "$fois" ||
  exec_code=$?
exit "$exec_code"
