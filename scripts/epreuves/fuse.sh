#!/usr/bin/env bash
# Épreuve des unités distantes : le vrai programme (hors écran), l'unité D
# sur un système FUSE qui ne répond jamais (muet), puis sur un qui répond
# au bout de 5 s (lent). Vérifié, vu du dehors par l'espion (LD_PRELOAD) :
# - l'horloge (hh:nn:ss) change chaque seconde ;
# - la fenêtre répond : le plus long écart entre deux rafraîchissements
#   (toutes les 10 ms) reste sous 50 ms, la première mesure de l'unité
#   (une attente de 200 ms au plus, une seule fois) passée ;
# - l'unité se lit « D: Indisponible », puis retrouve sa taille quand le
#   système répond (muet rétabli par SIGUSR1, ou lent qui finit par répondre) ;
# - quitter (SIGTERM) ne laisse aucun processus derrière lui.
# Le point est démonté à la fin, même sur un échec.
#   fuse.sh
set -euo pipefail
source "$(dirname "$0")/commun.sh"
construire moniplex mpx-epreuve-fuse mpx-espion
moniplex="$construction/moniplex"
espion="$construction/epreuves/mpx-espion.so"
if [[ ! -e /dev/fuse ]]; then
  echo "Épreuve FUSE : sautée (pas de /dev/fuse ici)"
  exit 0
fi

pids=()
a_la_fin 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done'
a_la_fin 'for m in "$travail"/*/point; do mountpoint -q "$m" 2>/dev/null && umount -l "$m"; done'

compteur() {  # compteur <fichier> <indice> : un entier de l'espion
  od -An -t u8 -j $(($2 * 8)) -N 8 "$1" 2>/dev/null | tr -d ' ' || echo 0
}
remettre_ecart() { printf '\x01' | dd of="$1" bs=1 seek=16 conv=notrunc status=none; }
ms() { echo $(($(date +%s%N) / 1000000)); }

# Processus vivants (non zombies) d'une session, lus dans /proc : pid, état, nom.
dans_la_session() {
  local f ligne reste
  for f in /proc/[0-9]*/stat; do
    ligne=$(cat "$f" 2>/dev/null) || continue
    reste=${ligne##*) }   # après le nom, qui peut contenir des blancs
    read -r etat _ _ sid _ <<<"$reste"
    if [[ "$sid" == "$1" && "$etat" != Z ]]; then echo "${ligne%% *} $etat ${ligne#*(}" | cut -d')' -f1; fi
  done
  return 0
}

# Dernier texte posé sur l'unité D, et l'instant (ms) où il l'a été.
texte_d() { grep -a ' D: ' "$1" | tail -1 | cut -d' ' -f3-; }

essayer() {  # essayer muet|lent
  local mode="$1" d="$travail/$1"
  mkdir -p "$d/config/moniplex" "$d/etat" "$d/donnees" "$d/execution" "$d/point"
  chmod 700 "$d/execution"
  printf '[Config]\r\nRafraichissement=10\r\nModeRafraichissementHorloge=Seconde\r\nChaineHeure=hh:nn:ss\r\nHeure=Oui\r\nListeDisques=C,D\r\nSons=Non\r\n[Unit\xe9s]\r\nD=%s\r\n' \
    "$d/point" >"$d/config/moniplex/Moniplex.ini"

  "$construction/epreuves/mpx-epreuve-fuse" "$d/point" "$mode" 5 >"$d/fuse.sortie" 2>"$d/fuse.erreurs" &
  local serveur=$!
  pids+=("$serveur")
  for ((t = 0; t < 50; t++)); do grep -q monté "$d/fuse.sortie" 2>/dev/null && break; sleep 0.1; done
  if ! grep -q monté "$d/fuse.sortie"; then
    echo "  $mode : montage FUSE impossible ici ($(head -c 200 "$d/fuse.erreurs")) — sautée"
    return 0
  fi

  local prefixe="$d/espion"
  local depart
  depart=$(ms)
  setsid env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$d/config" XDG_STATE_HOME="$d/etat" \
    XDG_DATA_HOME="$d/donnees" XDG_RUNTIME_DIR="$d/execution" MPX_ESPION="$prefixe" LD_PRELOAD="$espion" \
    "$moniplex" >"$d/sortie" 2>"$d/erreurs" &
  local programme=$!
  pids+=("$programme")

  # La première mesure passée (1 s), l'écart est compté sur 6 s de panne.
  sleep 1
  remettre_ecart "$prefixe.compteurs"
  local r0
  r0=$(compteur "$prefixe.compteurs" 0)
  sleep 6
  local r1 ecart horloges indispo
  r1=$(compteur "$prefixe.compteurs" 0)
  ecart=$(($(compteur "$prefixe.compteurs" 1) / 1000))
  # Textes distincts de l'horloge pendant ces 6 s (le nom d'objet de son étiquette).
  horloges=$(grep -a -E '^[0-9]+ [A-Za-z]*Heure[A-Za-z]* ' "$prefixe.textes" |
    awk -v de=$((depart + 1000)) -v a=$((depart + 7000)) '$1 >= de && $1 < a { $1 = $2 = ""; print }' | sort -u | wc -l)
  indispo=$(texte_d "$prefixe.textes")
  echo "  $mode : $((r1 - r0)) rafraîchissements en 6 s, plus long écart ${ecart} ms, horloge $horloges/6 secondes, unité « ${indispo:-?} »"
  verifier "$mode : rafraîchissements continus" test "$((r1 - r0))" -gt 100
  verifier "$mode : la fenêtre répond en moins de 50 ms" test "$ecart" -lt 50
  verifier "$mode : l'horloge garde sa seconde" test "$horloges" -ge 5
  verifier "$mode : l'unité se lit « Indisponible »" test "$indispo" = "D: Indisponible"

  # Le système répond : l'unité retrouve sa taille.
  if [[ "$mode" == muet ]]; then kill -USR1 "$serveur"; fi
  local retour=non t
  for ((t = 0; t < 150; t++)); do
    local texte
    texte=$(texte_d "$prefixe.textes")
    if [[ -n "$texte" && "$texte" != "D: Indisponible" ]]; then retour="« $texte »"; break; fi
    sleep 0.1
  done
  echo "  $mode : rétablie : $retour (en $((t / 10)) s)"
  verifier "$mode : l'unité se rétablit" test "$retour" != non

  # Quitter : plus aucun processus de sa session (sondes comprises).
  if ! kill -TERM "$programme" 2>/dev/null; then
    local code=0
    wait "$programme" 2>/dev/null || code=$?
    echo "  $mode : le programme s'était déjà arrêté (code $code) : $(tail -c 300 "$d/erreurs")"
    echecs=$((echecs + 1))
  fi
  local fini=non
  for ((t = 0; t < 100; t++)); do
    if ! kill -0 "$programme" 2>/dev/null || [[ "$(awk '{print $3}' /proc/$programme/stat 2>/dev/null)" == Z ]]; then
      fini=oui
      break
    fi
    sleep 0.1
  done
  # Une sonde prise dans un statfs déjà parti vers le serveur n'est
  # relâchée par le noyau qu'à sa réponse (5 s au plus ici) ; les zombies
  # (que le processus 1 de cette machine ne ramasse pas forcément) ne
  # comptent pas.
  local restants premiers=-1
  for ((t = 0; t < 80; t++)); do
    sleep 0.1
    restants=$(dans_la_session "$programme" | wc -l)
    ((t == 9)) && premiers=$restants
    ((restants == 0 && t >= 9)) && break
  done
  ((restants == 0)) || dans_la_session "$programme" | sed 's/^/    reste : /'
  echo "  $mode : fin sur SIGTERM $fini ; processus restants : $premiers après 1 s, $restants après $(((t + 1) / 10)) s"
  verifier "$mode : fin sur SIGTERM" test "$fini" = oui
  verifier "$mode : aucun processus restant" test "$restants" -eq 0
  verifier "$mode : rien sur la sortie" test ! -s "$d/sortie"

  kill -TERM "$serveur" 2>/dev/null || true
  for ((t = 0; t < 50; t++)); do kill -0 "$serveur" 2>/dev/null || break; sleep 0.1; done
  if mountpoint -q "$d/point"; then umount -l "$d/point"; fi
  return 0
}

essayer muet
essayer lent
if ((echecs)); then
  echo "Épreuve FUSE : $echecs vérification(s) en échec — ÉCHEC"
  exit 1
fi
echo "Épreuve FUSE : muet puis lent (5 s), horloge à la seconde, fenêtre sous 50 ms, « Indisponible » puis rétablie, aucun processus restant — réussie"
