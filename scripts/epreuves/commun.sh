# shellcheck shell=bash
# Commun aux épreuves (source, pas un programme) : racine du dépôt, dossier
# de construction (MONIPLEX_CONSTRUCTION, build/ par défaut), construction
# des cibles voulues, répertoire de travail sous TMPDIR effacé à la fin, et
# la ligne de bilan.
racine="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
construction="${MONIPLEX_CONSTRUCTION:-$racine/build}"

# construire cible... : configure au besoin, puis construit les cibles
# (MONIPLEX_SANS_CONSTRUCTION=1 : prend ce qui est déjà construit).
construire() {
  if [[ "${MONIPLEX_SANS_CONSTRUCTION:-0}" == 1 ]]; then return 0; fi
  if [[ ! -f "$construction/build.ninja" ]]; then
    cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$travail/configuration.log" 2>&1 ||
      { tail -20 "$travail/configuration.log"; return 1; }
  fi
  local cibles=()
  for c in "$@"; do cibles+=(--target "$c"); done
  cmake --build "$construction" --parallel "$(nproc)" "${cibles[@]}" >"$travail/construction.log" 2>&1 ||
    { grep -E 'error|FAILED' "$travail/construction.log" | head -20; echo "Construction impossible ($*)."; return 1; }
}

# Travail sous TMPDIR ; les fonctions de nettoyage inscrites par
# `a_la_fin` passent avant l'effacement, même sur un échec.
travail="$(mktemp -d "${TMPDIR:-/tmp}/moniplex-epreuve-XXXXXX")"
nettoyages=()
a_la_fin() { nettoyages+=("$1"); }
_finir() {
  local i
  for ((i = ${#nettoyages[@]} - 1; i >= 0; i--)); do eval "${nettoyages[$i]}" || true; done
  rm -rf "$travail"
}
trap _finir EXIT
trap 'exit 130' INT TERM

# Vérifications : chaque échec est noté, le bilan décide du code de sortie.
echecs=0
verifier() {  # verifier "texte" condition...
  local texte="$1"
  shift
  if ! "$@"; then
    echo "  ÉCHEC : $texte"
    echecs=$((echecs + 1))
  fi
}

# Fenêtres sous X (captures, manières).
# attendre <secondes> commande... : jusqu'à ce que la commande réussisse.
attendre() {
  local fin=$(($(date +%s%N) + $1 * 1000000000))
  shift
  until "$@"; do
    (($(date +%s%N) < fin)) || return 1
    sleep 0.05
  done
}

# appuyer <fenêtre> <touche> <condition...> : la touche sur la fenêtre
# activée, redonnée jusqu'à ce que la condition tienne (la première touche
# après l'activation peut arriver avant que Qt ne tienne la fenêtre pour
# active, et se perdre).
appuyer() {
  local w="$1" touche="$2" i
  shift 2
  for ((i = 0; i < 4; i++)); do
    xdotool windowactivate --sync "$w" 2>/dev/null || true
    sleep 0.2
    xdotool key "$touche"
    attendre 2 "$@" && return 0
  done
  return 1
}
