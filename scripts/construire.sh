#!/usr/bin/env bash
# Configure et construit avec Ninja : tout, ou seulement les cibles nommées.
#   construire.sh [-B dossier] [-Doption=valeur ...] [cible ...]
# Le dossier est build/ par défaut. La sortie de la configuration reste dans
# le journal : c'est là qu'on voit quel Qt, quel GoogleTest ont été trouvés.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
dossier="$racine/build"
options=()
cibles=()
while (($#)); do
  case "$1" in
    -B) dossier="$2"; shift 2 ;;
    -D*) options+=("$1"); shift ;;
    *) cibles+=(--target "$1"); shift ;;
  esac
done
cmake -S "$racine" -B "$dossier" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$dossier" --parallel "$(nproc)" "${cibles[@]}"
