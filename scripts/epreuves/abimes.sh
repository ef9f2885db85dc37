#!/usr/bin/env bash
# Épreuve : 200 fichiers Moniplex.ini abîmés (ou le nombre donné), chacun
# donné au vrai programme construit sous ASan + UBSan (build-san/, comme le
# fait scripts/tester-sanitiseurs.sh ; MONIPLEX_CONSTRUCTION_SAN pour un
# autre dossier), lancé 2 s sous Xvfb puis arrêté par SIGTERM. Vérifié :
# aucune faute des sanitiseurs, aucun plantage, aucun blocage (fin dans les
# 10 s), et le fichier n'a changé que par la conversion documentée, la
# suppression des alertes invalides et ce qu'écrit la fermeture (position,
# version). Un programme qui ne finit pas sur SIGTERM parce qu'une boîte
# du démarrage est ouverte est compté à part ; on répond alors à ses boîtes
# (Entrée) pour le finir.
#   abimes.sh [fichiers]
set -euo pipefail
source "$(dirname "$0")/commun.sh"
nombre="${1:-200}"
san="${MONIPLEX_CONSTRUCTION_SAN:-$racine/build-san}"
construire mpx-epreuve-abimer
if [[ ! -f "$san/build.ninja" ]]; then
  cmake -S "$racine" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMONIPLEX_SANITISEURS=ON \
    -DMONIPLEX_BENCH=OFF >/dev/null
fi
cmake --build "$san" --parallel "$(nproc)" --target moniplex >/dev/null
abimer="$construction/epreuves/mpx-epreuve-abimer"
moniplex="$san/moniplex"

# Un serveur X pour toutes les exécutions.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$travail/ecran" >"$travail/xvfb.log" 2>&1 &
xvfb=$!
a_la_fin "kill $xvfb 2>/dev/null"
for ((t = 0; t < 100; t++)); do [[ -s "$travail/ecran" ]] && break; sleep 0.1; done
[[ -s "$travail/ecran" ]] || { echo "Épreuve des fichiers abîmés : Xvfb ne démarre pas — ÉCHEC"; exit 1; }
export DISPLAY=":$(head -1 "$travail/ecran")"

essai() {  # essai <graine> : écrit une ligne « graine issue détail » dans son bilan
  local g="$1" d="$travail/essai-$1"
  mkdir -p "$d/config/moniplex" "$d/etat" "$d/donnees" "$d/execution"
  chmod 700 "$d/execution"
  "$abimer" ecrire "$g" "$d/config/moniplex/Moniplex.ini"
  cp "$d/config/moniplex/Moniplex.ini" "$d/avant.ini"
  env XDG_CONFIG_HOME="$d/config" XDG_STATE_HOME="$d/etat" XDG_DATA_HOME="$d/donnees" \
    XDG_RUNTIME_DIR="$d/execution" QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS="detect_leaks=0:log_path=$d/asan" UBSAN_OPTIONS="print_stacktrace=1:log_path=$d/ubsan" \
    setsid "$moniplex" >"$d/sortie" 2>"$d/erreurs" &
  local p=$! t statut=0 issue=fini
  sleep 2
  kill -TERM "$p" 2>/dev/null || true
  for ((t = 0; t < 100; t++)); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$p" 2>/dev/null; then
    # Toujours là : une boîte du démarrage a-t-elle avalé SIGTERM ? On répond
    # à ses boîtes, puis on redemande l'arrêt.
    issue=bloque
    for ((t = 0; t < 8; t++)); do
      for w in $(xdotool search --pid "$p" 2>/dev/null); do xdotool key --window "$w" Return 2>/dev/null || true; done
      sleep 0.25
    done
    kill -TERM "$p" 2>/dev/null || true
    for ((t = 0; t < 100; t++)); do kill -0 "$p" 2>/dev/null || { issue=boite; break; }; sleep 0.1; done
    kill -KILL "$p" 2>/dev/null || true
  fi
  wait "$p" 2>/dev/null || statut=$?
  if grep -qs -E 'ERROR: AddressSanitizer|runtime error|ERROR: LeakSanitizer' "$d"/asan* "$d"/ubsan* "$d/erreurs"; then
    issue=sanitiseur
  elif [[ "$issue" == fini && "$statut" -ne 0 ]]; then
    issue="code-$statut"
  fi
  local ecart
  ecart=$("$abimer" verifier "$d/avant.ini" "$d/config/moniplex/Moniplex.ini" | head -1) || true
  [[ -n "$ecart" ]] || ecart=conforme
  echo "$g $issue $ecart" >"$d/bilan"
}

paralleles=$(nproc)
((paralleles > 8)) && paralleles=8
debut=$(date +%s)
essais=()
for ((g = 1; g <= nombre; g++)); do
  while (($(jobs -rp | wc -l) > paralleles)); do wait -n || true; done   # Xvfb compte pour un
  essai "$g" &
  essais+=($!)
done
for e in "${essais[@]}"; do wait "$e" || true; done
duree=$(($(date +%s) - debut))

finis=0 boites=0 bloques=0 fautes=0 ecarts=0
for ((g = 1; g <= nombre; g++)); do
  read -r _ issue ecart <"$travail/essai-$g/bilan" || { issue=perdu ecart="?"; }
  case "$issue" in
    fini) finis=$((finis + 1)) ;;
    boite) boites=$((boites + 1)) ;;
    bloque) bloques=$((bloques + 1)); echo "  graine $g : bloqué" ;;
    *) fautes=$((fautes + 1)); echo "  graine $g : $issue (journaux : $travail/essai-$g gardé)"; cp -r "$travail/essai-$g" "${TMPDIR:-/tmp}/" ;;
  esac
  if [[ "$ecart" != conforme ]]; then
    ecarts=$((ecarts + 1))
    echo "  graine $g : fichier changé hors des règles : $ecart"
  fi
done
echo "  $nombre fichiers en $duree s : $finis finis sur SIGTERM, $boites finis seulement après réponse à une boîte du démarrage (SIGTERM perdu), $bloques bloqué(s), $fautes faute(s) (sanitiseurs, plantages), $ecarts fichier(s) changé(s) hors des règles"
verifier "aucune faute" test "$fautes" -eq 0
verifier "aucun blocage" test "$bloques" -eq 0
verifier "fichiers changés selon les règles" test "$ecarts" -eq 0
verifier "SIGTERM obéi même sous une boîte du démarrage" test "$boites" -eq 0
if ((echecs)); then
  echo "Épreuve des fichiers abîmés : $echecs vérification(s) en échec — ÉCHEC"
  exit 1
fi
echo "Épreuve des fichiers abîmés : $nombre fichiers sous ASan + UBSan, ni faute ni blocage, fichiers changés selon les règles — réussie"
