#!/usr/bin/env bash
# Épreuve des images d'icônes qui ne doivent rien figer : le vrai programme
# (sous Xvfb s'il est là, sinon hors écran), une icône dont l'image est un
# .desktop dont l'Icon est un tube nommé, puis une image sous un système
# FUSE qui ne répond jamais. Vérifié, vu du dehors par l'espion (LD_PRELOAD) :
# - le tableau de bord paraît (son horloge est écrite) en moins de 2 s ;
# - l'horloge (hh:nn:ss) change chaque seconde ;
# - SIGTERM l'arrête en moins d'une seconde ;
# - aucun processus ne reste une fois le montage relâché.
#   images.sh
set -euo pipefail
source "$(dirname "$0")/commun.sh"
construire moniplex mpx-epreuve-fuse mpx-espion
moniplex="$construction/moniplex"
espion="$construction/epreuves/mpx-espion.so"

pids=()
a_la_fin 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done'
a_la_fin 'for m in "$travail"/*/point; do mountpoint -q "$m" 2>/dev/null && umount -l "$m"; done'
ms() { echo $(($(date +%s%N) / 1000000)); }
affichage=() plateforme=offscreen
if command -v xvfb-run >/dev/null; then affichage=(xvfb-run -a -s "-screen 0 1280x800x24") plateforme=xcb; fi

# Processus vivants (non zombies) d'une session.
dans_la_session() {
  local f ligne reste etat sid
  for f in /proc/[0-9]*/stat; do
    ligne=$(cat "$f" 2>/dev/null) || continue
    reste=${ligne##*) }
    read -r etat _ _ sid _ <<<"$reste"
    if [[ "$sid" == "$1" && "$etat" != Z ]]; then echo "${ligne%% *}"; fi
  done
  return 0
}

essayer() {  # essayer <nom> <fichier de l'image> [serveur FUSE]
  local nom="$1" image="$2" serveur="${3:-}" d="$travail/$1"
  mkdir -p "$d/config/moniplex" "$d/etat" "$d/donnees" "$d/execution"
  chmod 700 "$d/execution"
  printf '[Config]\r\nRafraichissement=100\r\nModeRafraichissementHorloge=Seconde\r\nChaineHeure=hh:nn:ss\r\nHeure=Oui\r\nListeDisques=C\r\nSons=Non\r\nNombreIcones=1\r\n[Icone_0]\r\nNom=Essai\r\nCommande=true\r\nIcone=%s\r\n' \
    "$image" >"$d/config/moniplex/Moniplex.ini"
  local prefixe="$d/espion" depart
  depart=$(ms)
  setsid env XDG_CONFIG_HOME="$d/config" XDG_STATE_HOME="$d/etat" XDG_DATA_HOME="$d/donnees" \
    XDG_RUNTIME_DIR="$d/execution" MPX_ESPION="$prefixe" LD_PRELOAD="$espion" \
    ${affichage[@]+"${affichage[@]}"} env QT_QPA_PLATFORM="$plateforme" \
    "$moniplex" >"$d/sortie" 2>"$d/erreurs" &
  local programme=$!
  pids+=("$programme")
  local paru=-1 t
  for ((t = 0; t < 100; t++)); do
    if grep -aqE '^[0-9]+ [A-Za-z]*Heure[A-Za-z]* ' "$prefixe.textes" 2>/dev/null; then
      paru=$(($(grep -aE '^[0-9]+ [A-Za-z]*Heure[A-Za-z]* ' "$prefixe.textes" | head -1 | cut -d' ' -f1) - depart))
      break
    fi
    sleep 0.1
  done
  sleep 4
  local horloges
  horloges=$(grep -aE '^[0-9]+ [A-Za-z]*Heure[A-Za-z]* ' "$prefixe.textes" 2>/dev/null |
    awk -v de=$((depart + paru)) -v a=$((depart + paru + 4000)) '$1 >= de && $1 < a { $1 = $2 = ""; print }' | sort -u | wc -l || true)
  # Le pid de la session : le premier processus lancé par setsid.
  local session="$programme"
  local arret fini=non
  pkill_cible=$(dans_la_session "$session" | while read -r p; do
    [[ "$(cat /proc/"$p"/comm 2>/dev/null)" == moniplex ]] && echo "$p"; done | head -1 || true)
  # Compté du signal, pas de la recherche du processus dans la session.
  arret=$(ms)
  kill -TERM "${pkill_cible:-$programme}" 2>/dev/null || true
  for ((t = 0; t < 50; t++)); do
    if ! kill -0 "${pkill_cible:-$programme}" 2>/dev/null ||
      [[ "$(awk '{print $3}' /proc/"${pkill_cible:-$programme}"/stat 2>/dev/null)" == Z ]]; then
      fini=oui; break
    fi
    sleep 0.02
  done
  local duree_arret=$(($(ms) - arret))
  # Le montage relâché (SIGUSR1) : le lecteur pris meurt.
  if [[ -n "$serveur" ]]; then kill -USR1 "$serveur" 2>/dev/null || true; fi
  local restants
  for ((t = 0; t < 50; t++)); do
    restants=$(dans_la_session "$session" | while read -r p; do
      c=$(cat /proc/"$p"/comm 2>/dev/null) || continue; [[ "$c" == moniplex* ]] && echo "$p"; done | wc -l || true)
    ((restants == 0)) && break
    sleep 0.1
  done
  echo "  $nom : tableau de bord paru en ${paru} ms, horloge $horloges/4 secondes, arrêt sur SIGTERM en ${duree_arret} ms, processus restants : $restants"
  verifier "$nom : le tableau de bord paraît" test "$paru" -ge 0 -a "$paru" -lt 2000
  verifier "$nom : l'horloge garde sa seconde" test "$horloges" -ge 3
  verifier "$nom : fin sur SIGTERM en moins d'une seconde" test "$fini" = oui -a "$duree_arret" -lt 1000
  verifier "$nom : aucun processus restant" test "$restants" -eq 0
  verifier "$nom : rien sur la sortie" test ! -s "$d/sortie"
}

# Un tube nommé derrière un .desktop.
mkdir -p "$travail/tube"
mkfifo "$travail/tube/t"
printf '[Desktop Entry]\nName=Tube\nIcon=%s\n' "$travail/tube/t" >"$travail/tube/essai.desktop"
essayer tube "$travail/tube/essai.desktop"

# Une image sous un montage FUSE muet.
if [[ ! -e /dev/fuse ]] || ! { exec 3<>/dev/fuse; } 2>/dev/null; then
  echo "  fuse : sautée (pas de /dev/fuse ici)"
else
  exec 3>&-
  mkdir -p "$travail/fuse/point"
  "$construction/epreuves/mpx-epreuve-fuse" "$travail/fuse/point" muet >"$travail/fuse/sortie" 2>"$travail/fuse/erreurs" &
  serveur=$!
  pids+=("$serveur")
  for ((t = 0; t < 50; t++)); do grep -q monté "$travail/fuse/sortie" 2>/dev/null && break; sleep 0.1; done
  if grep -q monté "$travail/fuse/sortie"; then
    essayer fuse "$travail/fuse/point/x.png" "$serveur"
  else
    echo "  fuse : montage impossible ici — sautée"
  fi
  kill -TERM "$serveur" 2>/dev/null || true
fi

if ((echecs)); then
  echo "Épreuve des images : $echecs vérification(s) en échec — ÉCHEC"
  exit 1
fi
echo "Épreuve des images : tube derrière un .desktop, image sous un FUSE muet ; tableau de bord paru, horloge à la seconde, arrêt sous 1 s, aucun processus restant — réussie"
