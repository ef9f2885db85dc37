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
# Puis un chemin de l'utilisateur sur un système dont la recherche des noms
# ne répond jamais (sourd), sous Xvfb : la commande d'une icône (vrai double
# clic), la commande et le répertoire d'une tâche (l'horloge réelle). Le
# tableau de bord reste là et son horloge avance, le lancement échoue au
# délai avec sa raison (boîte ou Taches.err), SIGTERM le finit en moins
# d'une seconde, et aucun processus ne reste une fois le montage relâché.
# Le point est démonté à la fin, même sur un échec.
#   fuse.sh             (SEULEMENT_SOURD=1 : les seuls cas du montage sourd)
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

# fini <pid> <essais> <pause> : « oui » quand le programme s'est terminé
# (disparu ou zombie) dans le temps donné, sinon « non ».
fini() {
  local t
  for ((t = 0; t < $2; t++)); do
    if ! kill -0 "$1" 2>/dev/null || [[ "$(awk '{print $3}' /proc/$1/stat 2>/dev/null)" == Z ]]; then
      echo oui
      return 0
    fi
    sleep "$3"
  done
  echo non
}

# arreter_serveur <pid> <point> : le serveur FUSE fini (il répond à tout
# ce qu'il retenait), le point démonté.
arreter_serveur() {
  local t
  kill -TERM "$1" 2>/dev/null || true
  for ((t = 0; t < 50; t++)); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  if mountpoint -q "$2"; then umount -l "$2"; fi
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
  local fini
  fini=$(fini "$programme" 100 0.1)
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

  arreter_serveur "$serveur" "$d/point"
}

# Processus vivants (non zombies) qui portent la marque dans leur
# environnement : le programme et tout ce qu'il a créé, même détaché.
marques() {
  local f
  for f in /proc/[0-9]*; do
    [[ "$(awk '{print $3}' "$f/stat" 2>/dev/null)" == Z ]] && continue
    if { tr '\0' '\n' <"$f/environ"; } 2>/dev/null | grep -qx "MPX_MARQUE=$1"; then
      echo "${f#/proc/} $(awk '{print $3}' "$f/stat" 2>/dev/null)"
    fi
  done
  return 0
}

# Instants (ms) des changements de texte de l'horloge, entre deux instants.
ecart_horloge() {  # ecart_horloge <textes> <de> <a> : plus long écart (ms) et nombre de textes
  grep -a -E '^[0-9]+ [A-Za-z]*Heure[A-Za-z]* ' "$1" |
    awk -v de="$2" -v a="$3" '$1 >= de && $1 < a { t = $NF; if (t != der) { if (n) { e = $1 - p; if (e > m) m = e } p = $1; der = t; n++ } }
      END { print (n ? m + 0 : 99999), n + 0 }'
}

sourd() {  # sourd icone|tache|repertoire
  local cas="$1" d="$travail/sourd-$1"
  mkdir -p "$d/config/moniplex" "$d/etat" "$d/donnees" "$d/execution" "$d/point"
  chmod 700 "$d/execution"
  local point="$d/point"
  {
    printf '[Config]\r\nModeRafraichissementHorloge=Seconde\r\nChaineHeure=hh:nn:ss\r\nHeure=Oui\r\nSons=Non\r\nListeDisques=C\r\n'
    case "$cas" in
    icone) printf 'NombreIcones=1\r\n[Icone_0]\r\nNom=Essai\r\nCommande=%s/prog\r\nX=300\r\nY=300\r\n' "$point" ;;
    tache) printf 'NombreEvenements=1\r\n[Evenement_0]\r\nType=T\xe2che\r\nNom=Sourde\r\nCommande=%s/prog\r\nHeure=\r\n' "$point" ;;
    repertoire) printf 'NombreEvenements=1\r\n[Evenement_0]\r\nType=T\xe2che\r\nNom=Sourde\r\nCommande=/bin/true\r\nR\xe9pertoire=%s/rep\r\nHeure=\r\n' "$point" ;;
    esac
  } >"$d/config/moniplex/Moniplex.ini"

  "$construction/epreuves/mpx-epreuve-fuse" "$point" sourd >"$d/fuse.sortie" 2>"$d/fuse.erreurs" &
  local serveur=$! t
  pids+=("$serveur")
  for ((t = 0; t < 50; t++)); do grep -q monté "$d/fuse.sortie" 2>/dev/null && break; sleep 0.1; done
  if ! grep -q monté "$d/fuse.sortie"; then
    echo "  sourd $cas : montage FUSE impossible ici ($(head -c 200 "$d/fuse.erreurs")) — sautée"
    return 0
  fi

  local prefixe="$d/espion" marque="sourd-$cas-$$"
  setsid env QT_QPA_PLATFORM=xcb DISPLAY="$DISPLAY" XDG_CONFIG_HOME="$d/config" XDG_STATE_HOME="$d/etat" \
    XDG_DATA_HOME="$d/donnees" XDG_RUNTIME_DIR="$d/execution" MPX_ESPION="$prefixe" LD_PRELOAD="$espion" \
    MPX_MARQUE="$marque" "$moniplex" >"$d/sortie" 2>"$d/erreurs" &
  local programme=$!
  pids+=("$programme")
  sleep 1.5
  local debut
  debut=$(ms)
  if [[ "$cas" == icone ]]; then
    local w
    w=$(xdotool search --all --pid "$programme" --name '^Essai$' 2>/dev/null | head -1) || true
    if [[ -z "$w" ]]; then
      echo "  sourd icone : fenêtre de l'icône introuvable"
      echecs=$((echecs + 1))
    else
      xdotool mousemove --window "$w" 24 16
      sleep 0.3
      debut=$(ms)
      xdotool click --repeat 2 --delay 80 1
    fi
  fi
  sleep 4
  local fin ecart textes raison
  fin=$(ms)
  read -r ecart textes < <(ecart_horloge "$prefixe.textes" "$debut" "$fin")
  if [[ "$cas" == icone ]]; then
    # La boîte du refus (son texte est éprouvé par les tests du lanceur) :
    # une fenêtre modale ouverte, sous laquelle l'horloge a continué.
    (($(compteur "$prefixe.compteurs" 3) == 1)) && raison="boîte du refus ouverte"
  else
    raison=$(iconv -f WINDOWS-1252 -t UTF-8 "$d/etat/moniplex/Taches.err" 2>/dev/null | grep -o 'Pas de réponse.*' | head -1) || true
  fi
  echo "  sourd $cas : horloge $textes textes en $(((fin - debut) / 1000)) s, plus long écart ${ecart} ms ; raison « ${raison:-?} »"
  verifier "sourd $cas : l'horloge avance" test "$textes" -ge 3
  verifier "sourd $cas : l'horloge n'est jamais retenue plus de 2 s" test "$ecart" -lt 2000
  verifier "sourd $cas : le lancement échoue avec sa raison" test -n "$raison"

  # SIGTERM : fini en moins d'une seconde, un enfant encore pris dans le noyau.
  local arret fini pris
  arret=$(ms)
  kill -TERM "$programme" 2>/dev/null || true
  fini=$(fini "$programme" 300 0.01)
  arret=$(($(ms) - arret))
  pris=$(marques "$marque" | wc -l)
  kill -USR1 "$serveur" 2>/dev/null || true
  local restants
  for ((t = 0; t < 50; t++)); do
    restants=$(marques "$marque" | wc -l)
    ((restants == 0)) && break
    sleep 0.1
  done
  ((restants == 0)) || marques "$marque" | sed 's/^/    reste : /'
  echo "  sourd $cas : fin sur SIGTERM $fini en ${arret} ms ; pris dans le noyau : $pris ; restants une fois relâché : $restants"
  verifier "sourd $cas : fin sur SIGTERM en moins d'une seconde" test "$fini" = oui -a "$arret" -lt 1000
  verifier "sourd $cas : aucun processus restant" test "$restants" -eq 0
  verifier "sourd $cas : rien sur la sortie" test ! -s "$d/sortie"

  arreter_serveur "$serveur" "$point"
}

[[ -n "${SEULEMENT_SOURD:-}" ]] || essayer muet
[[ -n "${SEULEMENT_SOURD:-}" ]] || essayer lent

# Un serveur X pour le double clic sur l'icône.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$travail/ecran" >"$travail/xvfb.log" 2>&1 &
xvfb=$!
a_la_fin "kill $xvfb 2>/dev/null"
for ((t = 0; t < 100; t++)); do [[ -s "$travail/ecran" ]] && break; sleep 0.1; done
if [[ -s "$travail/ecran" ]]; then
  export DISPLAY=":$(head -1 "$travail/ecran")"
  sourd icone
  sourd tache
  sourd repertoire
else
  echo "  sourd : Xvfb ne démarre pas"
  echecs=$((echecs + 1))
fi

if ((echecs)); then
  echo "Épreuve FUSE : $echecs vérification(s) en échec — ÉCHEC"
  exit 1
fi
echo "Épreuve FUSE : muet puis lent (5 s), horloge à la seconde, fenêtre sous 50 ms, « Indisponible » puis rétablie ; montage sourd sous une icône, une tâche, un répertoire : lancement abandonné au délai, horloge qui avance, fin sur SIGTERM sous 1 s, aucun processus restant — réussie"
