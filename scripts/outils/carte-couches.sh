#!/usr/bin/env bash
# La carte des couches, tirée de la construction elle-même (cmake --graphviz
# sur une configuration à part, sans tests ni mesures) : chaque bibliothèque
# et chaque programme du projet, du haut vers le bas, avec les cibles du
# projet qu'il lie directement ; « + Qt » quand il lie Qt.
#   carte-couches.sh             imprime la carte
#   carte-couches.sh --verifier  la compare à celle de docs/architecture.md
set -euo pipefail
racine="$(cd "$(dirname "$0")/../.." && pwd)"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

cmake -S "$racine" -B "$travail/construction" -G Ninja -DMONIPLEX_TESTS=OFF -DMONIPLEX_BENCH=OFF \
  --graphviz="$travail/graphe.dot" >"$travail/configuration.log" 2>&1 ||
  { cat "$travail/configuration.log" >&2; exit 1; }

# Les arêtes « // a -> b » du graphe ; les nôtres : mpx_* (sans les options
# communes) et les deux programmes.
carte() {
  awk '
    function nous(c) { return (c ~ /^mpx_/ && c != "mpx_options") || c == "moniplex" || c == "moniplex-copie" }
    /\/\/ .* -> / {
      sub(/.*\/\/ /, ""); split($0, a, " -> "); de = a[1]; vers = a[2]
      if (!nous(de)) next
      cibles[de] = 1
      if (nous(vers)) { liens[de] = liens[de] " " vers; cibles[vers] = 1 }
      else if (vers ~ /^Qt6::/) qt[de] = 1
    }
    END {
      # Hauteur : le plus long chemin vers le bas ; la carte va du haut au bas.
      do {
        change = 0
        for (c in cibles) {
          n = split(liens[c], l, " "); h = 0
          for (i = 1; i <= n; i++) if (hauteur[l[i]] + 1 > h) h = hauteur[l[i]] + 1
          if (h != hauteur[c]) { hauteur[c] = h; change = 1 }
        }
      } while (change)
      for (c in cibles) {
        n = split(liens[c], l, " "); ligne = ""
        # dépendances triées, sans doublon
        delete vus; m = 0
        for (i = 1; i <= n; i++) if (!(l[i] in vus)) { vus[l[i]] = 1; t[++m] = l[i] }
        for (i = 2; i <= m; i++) for (j = i; j > 1 && t[j-1] > t[j]; j--) { x = t[j]; t[j] = t[j-1]; t[j-1] = x }
        for (i = 1; i <= m; i++) ligne = ligne " " t[i]
        if (qt[c]) ligne = ligne " + Qt"
        printf "%02d %s\t%s\n", 99 - hauteur[c], c, ligne
      }
    }' "$travail/graphe.dot" | sort | awk -F'\t' '{ sub(/^[0-9]+ /, "", $1); printf "%-20s ->%s\n", $1, $2 }' |
    sed 's/ ->$/ -> (rien du projet)/'
}

if [[ "${1:-}" == "--verifier" ]]; then
  carte >"$travail/tiree"
  sed -n '/<!-- carte des couches : début -->/,/<!-- carte des couches : fin -->/p' \
    "$racine/docs/architecture.md" | sed '1,2d;$d' | sed '$d' >"$travail/document"
  if diff -u "$travail/document" "$travail/tiree"; then
    echo "Carte des couches : docs/architecture.md suit la construction ($(wc -l <"$travail/tiree") cibles)."
  else
    echo "Carte des couches : docs/architecture.md ne suit plus la construction (scripts/outils/carte-couches.sh)." >&2
    exit 1
  fi
else
  carte
fi
