#!/usr/bin/env bash
# Épreuve des bus muets : le vrai programme sous Xvfb, le bus de session et
# le bus système posés sur une socket qui accepte les connexions et ne parle
# jamais ; « Redémarrer l'ordinateur » (QuitterWindowsMenu) déclenché et
# confirmé par le pilote (LD_PRELOAD), qui note aussi les boîtes et l'horloge.
# Vérifié, deux fois (SIGTERM pendant l'attente du bus, puis sous la boîte) :
# - l'horloge (hh:nn:ss) garde sa seconde pendant l'attente ;
# - une boîte en français dit l'échec, après le délai (5 s) et avant 8 s ;
# - SIGTERM finit le programme en moins d'une seconde, sans processus
#   restant, rien sur la sortie.
#   bus.sh
set -euo pipefail
source "$(dirname "$0")/commun.sh"
construire moniplex mpx-pilote mpx-epreuve-muet
moniplex="$construction/moniplex"
pilote="$construction/epreuves/mpx-pilote.so"

pids=()
a_la_fin 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done'

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$travail/ecran" >"$travail/xvfb.log" 2>&1 &
pids+=($!)
attendre 10 test -s "$travail/ecran" || { echo "Épreuve des bus : Xvfb ne démarre pas — ÉCHEC"; exit 1; }
export DISPLAY=":$(head -1 "$travail/ecran")"
unset QT_QPA_PLATFORM

"$construction/epreuves/mpx-epreuve-muet" "$travail/muet" >"$travail/muet.sortie" &
pids+=($!)
attendre 5 grep -q prêt "$travail/muet.sortie" || { echo "Épreuve des bus : socket muette impossible — ÉCHEC"; exit 1; }
bus="unix:path=$travail/muet"

ms() { echo $(($(date +%s%N) / 1000000)); }
# quand <journal> <genre> [motif] : instant (ms) de la première ligne, vide sinon.
quand() { grep -a -E "^[0-9]+ $2 ${3:-}" "$1" 2>/dev/null | head -1 | cut -d' ' -f1 || true; }
vivant() { kill -0 "$1" 2>/dev/null && [[ "$(awk '{print $3}' /proc/"$1"/stat 2>/dev/null)" != Z ]]; }

essayer() {  # essayer attente|boite : où tombe SIGTERM
  local moment="$1" d="$travail/$1"
  mkdir -p "$d/config/moniplex" "$d/etat" "$d/donnees" "$d/execution"
  chmod 700 "$d/execution"
  printf '[Config]\r\nModeRafraichissementHorloge=Seconde\r\nChaineHeure=hh:nn:ss\r\nHeure=Oui\r\nSons=Non\r\n' \
    >"$d/config/moniplex/Moniplex.ini"
  local journal="$d/pilote.journal"
  setsid env DBUS_SESSION_BUS_ADDRESS="$bus" DBUS_SYSTEM_BUS_ADDRESS="$bus" \
    XDG_CONFIG_HOME="$d/config" XDG_STATE_HOME="$d/etat" XDG_DATA_HOME="$d/donnees" \
    XDG_RUNTIME_DIR="$d/execution" LD_PRELOAD="$pilote" MPX_PILOTE=QuitterWindowsMenu \
    MPX_PILOTE_JOURNAL="$journal" "$moniplex" >"$d/sortie" 2>"$d/erreurs" &
  local programme=$!
  pids+=("$programme")

  if ! attendre 20 grep -q -a ' commande ' "$journal" 2>/dev/null; then
    echo "  $moment : commande jamais déclenchée ($(tail -c 300 "$d/erreurs"))"
    echecs=$((echecs + 1))
    return 0
  fi
  local commande boite="" fenetre
  commande=$(quand "$journal" commande)
  if [[ "$moment" == boite ]]; then
    attendre 20 grep -q -a " boite .*n'a pas pu" "$journal" || true
    boite=$(quand "$journal" boite ".*n'a pas pu")
    fenetre=${boite:-$(ms)}
  else
    sleep 2
    fenetre=$(ms)
  fi
  # Secondes distinctes de l'horloge entre la commande et la boîte (ou SIGTERM).
  local secondes attendues
  secondes=$(awk -v de="$commande" -v a="$fenetre" '$2 == "horloge" && $1 > de && $1 < a { $1 = $2 = ""; print }' "$journal" | sort -u | wc -l)
  attendues=$(((fenetre - commande) / 1000 - 1))
  if [[ "$moment" == boite ]]; then
    local texte
    texte=$(grep -a " boite .*n'a pas pu" "$journal" | head -1 | cut -d' ' -f3-)
    echo "  $moment : boîte « ${texte:-aucune} » $((${boite:-0} - commande)) ms après la commande"
    verifier "$moment : une boîte dit l'échec" test -n "$boite"
    verifier "$moment : pas avant le délai de 5 s" test "$((${boite:-0} - commande))" -ge 4500
    verifier "$moment : avant 8 s" test "$((${boite:-99999} - commande))" -lt 8000
  else
    verifier "$moment : pas de boîte avant le délai" test -z "$(quand "$journal" boite ".*n'a pas pu")"
  fi
  echo "  $moment : horloge $secondes secondes sur $(((fenetre - commande) / 1000)) s d'attente"
  verifier "$moment : l'horloge garde sa seconde" test "$secondes" -ge "$attendues"

  local debut fin duree
  debut=$(ms)
  kill -TERM "$programme" 2>/dev/null || true
  while vivant "$programme" && (($(ms) - debut < 10000)); do sleep 0.01; done
  fin=$(ms)
  duree=$((fin - debut))
  local restants=0 f
  for f in /proc/[0-9]*/stat; do
    { read -r _ _ etat _ _ sid _ <"$f"; } 2>/dev/null || continue
    [[ "$sid" == "$programme" && "$etat" != Z ]] && restants=$((restants + 1))
  done
  echo "  $moment : fin sur SIGTERM en $duree ms ; processus restants : $restants"
  verifier "$moment : fin sur SIGTERM en moins d'une seconde" test "$duree" -lt 1000
  verifier "$moment : aucun processus restant" test "$restants" -eq 0
  verifier "$moment : rien sur la sortie" test ! -s "$d/sortie"
  return 0
}

essayer attente
essayer boite
if ((echecs)); then
  echo "Épreuve des bus : $echecs vérification(s) en échec — ÉCHEC"
  exit 1
fi
echo "Épreuve des bus : session et système muets, horloge à la seconde, boîte d'échec après 5 s, fin sur SIGTERM sous 1 s, aucun processus restant — réussie"
