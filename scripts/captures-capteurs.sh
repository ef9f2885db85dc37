#!/usr/bin/env bash
# Captures du tableau de bord avec les lignes des capteurs, sur une machine
# qui n'a ni batterie, ni capteur de température, ni mémoire d'échange (un
# serveur, une machine d'intégration) : dans un espace de montage privé,
# /sys/class devient l'arbre relevé d'un portable et /proc/meminfo dit
# 4 Gio d'échange dont 3 libres. Le reste (processeur, réseau, mémoire,
# disques) est celui de la machine. Il faut être root (unshare, mount).
#   captures-capteurs.sh [dossier]   (docs/captures/capteurs par défaut)
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
dossier="${1:-$racine/docs/captures/capteurs}"
mkdir -p "$dossier"
dossier="$(cd "$dossier" && pwd)"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT
awk '/^SwapTotal:/ { print "SwapTotal:       4194304 kB"; next }
     /^SwapFree:/  { print "SwapFree:        3145728 kB"; next } { print }' /proc/meminfo \
  >"$travail/meminfo"
# En ligne, toutes les lignes tiennent sur un écran de 1920 pixels logiques
# (3840 à l'échelle 2, un écran 4K).
export MONIPLEX_CAPTURES_LARGEUR="$(awk -v e="${QT_SCALE_FACTOR:-1}" 'BEGIN { print int(1920 * e) }')"
export MONIPLEX_CAPTURES_REGLAGES="Echange=Oui Temperature=Oui Batterie=Oui Reseau=Oui"
exec unshare --mount --propagation private bash -c '
  set -euo pipefail
  mount -t tmpfs tmpfs /sys/class
  cp -r "$1/tests/fixtures/capteurs/portable/sys/class/." /sys/class/
  mount --bind "$2/meminfo" /proc/meminfo
  exec "$1/scripts/captures.sh" "$3"
' capteurs "$racine" "$travail" "$dossier"
