#!/usr/bin/env bash
# Endurance : le vrai programme (hôte Linux, sous Xvfb) tourne `durée`
# (une heure par défaut ; 600, 10m ou 1h) avec un rafraîchissement toutes
# les millisecondes, une alerte toujours levée (rouverte par le
# rafraîchissement dès que sa fenêtre est fermée), un message de l'agenda
# et un lancement de tâche (/bin/true) chaque minute, et, si le dialogue des
# options existe (touche C, « Configuration de … »), ce dialogue ouvert puis
# refermé par xdotool dans la première minute, puis toutes les 5 minutes. Chaque fenêtre qui s'ouvre est
# refermée (Entrée, ou Échap) au bout d'environ 15 s.
#
# Mesures, du dehors :
# - mémoire résidente, descripteurs et fils d'exécution : /proc/<pid> ;
# - rafraîchissements : l'espion des épreuves (LD_PRELOAD) compte les
#   relectures de /proc/meminfo, que le programme fait une fois par
#   rafraîchissement sur un descripteur gardé ; on lit son compteur au
#   début et à la fin de la vie de chaque fenêtre.
# Vérifié : croissance de la mémoire sous 1 Mio après la première minute,
# pas plus de descripteurs ni de fils à la fin qu'après la première minute
# (fenêtres refermées), des rafraîchissements pendant chaque fenêtre
# ouverte — sauf le dialogue des options, pendant lequel le tableau de bord
# est caché et ses minuteries arrêtées, comme prévu : on vérifie alors que
# le tableau de bord revient et que les rafraîchissements reprennent. Une
# ligne de mesures toutes les 5 minutes, un bilan à la fin.
#   endurance.sh [durée]
set -euo pipefail
source "$(dirname "$0")/epreuves/commun.sh"
duree="${1:-3600}"
case "$duree" in
  *h) duree=$((${duree%h} * 3600)) ;;
  *m) duree=$((${duree%m} * 60)) ;;
esac
if ! [[ "$duree" =~ ^[0-9]+$ ]] || ((duree < 90)); then
  echo "Usage : endurance.sh [durée] (au moins 90 s ; 600, 10m, 1h)" >&2
  exit 2
fi
construire moniplex mpx-espion
moniplex="$construction/moniplex"
espion="$construction/epreuves/mpx-espion.so"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$travail/ecran" >"$travail/xvfb.log" 2>&1 &
xvfb=$!
a_la_fin "kill $xvfb 2>/dev/null"
for ((t = 0; t < 100; t++)); do [[ -s "$travail/ecran" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$travail/ecran")"

d="$travail/moniplex"
mkdir -p "$d/config/moniplex" "$d/etat" "$d/donnees" "$d/execution"
chmod 700 "$d/execution"
{
  # Alerte des ressources système sous 100 % : toujours levée ; répétée au
  # bout de 30000 rafraîchissements (une trentaine de secondes).
  printf '[Config]\r\nRafraichissement=1\r\nModeRafraichissementHorloge=Seconde\r\nChaineHeure=hh:nn:ss\r\n'
  printf 'Sons=Non\r\nRepeterAvertir=30000\r\nNombreAvertissements=1\r\nNombreEvenements=120\r\n'
  printf '[Avertissement_0]\r\nRessource=Syst\xe8me\r\nSeuil=100\r\nUnit\xe9=%%\r\n'
  # Un message et une tâche à chaque minute de chaque heure.
  for ((m = 0; m < 60; m++)); do
    printf '[Evenement_%d]\r\nType=Message\r\nJour=Tous\r\nMois=Tous\r\nHeure=%02d\r\nMessage=Endurance, minute %02d.\r\n' "$m" "$m" "$m"
    printf '[Evenement_%d]\r\nType=T\xe2che\r\nJour=Tous\r\nMois=Tous\r\nHeure=%02d\r\nNom=Vrai\r\nCommande=/bin/true\r\n' "$((m + 60))" "$m"
  done
} >"$d/config/moniplex/Moniplex.ini"

prefixe="$d/espion"
env XDG_CONFIG_HOME="$d/config" XDG_STATE_HOME="$d/etat" XDG_DATA_HOME="$d/donnees" \
  XDG_RUNTIME_DIR="$d/execution" QT_QPA_PLATFORM=xcb MPX_ESPION="$prefixe" LD_PRELOAD="$espion" \
  setsid "$moniplex" >"$d/sortie" 2>"$d/erreurs" &
p=$!
a_la_fin "kill -KILL $p 2>/dev/null"

compteur() { od -An -t u8 -j $(($1 * 8)) -N 8 "$prefixe.compteurs" 2>/dev/null | tr -d ' ' || echo 0; }
rss() { awk '/^VmRSS/ { print $2 }' /proc/"$p"/status; }
fils() { awk '/^Threads/ { print $2 }' /proc/"$p"/status; }
fds() { ls /proc/"$p"/fd | wc -l; }
fenetres() { xdotool search --onlyvisible --pid "$p" 2>/dev/null || true; }

# Le tableau de bord : la fenêtre « Fenêtre Moniplex » (refaite après le
# dialogue des options : on la cherche par son nom).
tableau_actuel() {
  local w
  for w in $(fenetres); do
    if [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == "Fenêtre Moniplex" ]]; then echo "$w"; return 0; fi
  done
  return 0
}
tableau=""
for ((t = 0; t < 100; t++)); do
  tableau=$(tableau_actuel)
  [[ -n "$tableau" ]] && break
  sleep 0.2
done
[[ -n "$tableau" ]] || { echo "Endurance : le tableau de bord ne s'est pas montré — ÉCHEC"; exit 1; }

declare -A vue_a vue_r nom_de
ouvertes=0 sans_rafraichissement=0 options=0 options_absent=0 apres_options=0 essais_options=0
refermer() {  # refermer <fenêtre> : compte ses rafraîchissements, puis la ferme
  local w="$1" r
  r=$(compteur 0)
  if ((r <= ${vue_r[$w]})); then
    sans_rafraichissement=$((sans_rafraichissement + 1))
    echo "  aucun rafraîchissement pendant « ${nom_de[$w]} »"
  fi
  echo "$(date +%T) refermée ($((r - vue_r[$w])) rafraîchissements) : ${nom_de[$w]}" >>"$travail/fenetres.log"
  # Au clavier, comme un utilisateur : la fenêtre prend le focus, puis Entrée
  # (Échap si elle est encore là).
  xdotool windowfocus --sync "$w" 2>/dev/null && xdotool key Return 2>/dev/null || true
  sleep 0.5
  if fenetres | grep -qx "$w"; then
    xdotool windowfocus --sync "$w" 2>/dev/null && xdotool key Escape 2>/dev/null || true
  fi
  unset "vue_a[$w]" "vue_r[$w]"
}

debut=$(date +%s)
# Un premier dialogue des options dans la première minute : ce qu'il met
# en cache une fois pour toutes (fontes, styles, images) compte dans la
# mesure de départ, pas dans la croissance.
prochain_options=$((debut + 20))
prochain_releve=$((debut + 300))
rss60="" fds60="" fils60="" rssmax=0
while :; do
  maintenant=$(date +%s)
  ecoule=$((maintenant - debut))
  ((ecoule >= duree)) && break
  kill -0 "$p" 2>/dev/null || { echo "  le programme s'est arrêté après $ecoule s"; echecs=$((echecs + 1)); break; }
  # Fenêtres nouvelles et fenêtres à refermer.
  for w in $(fenetres); do
    if [[ -z "${vue_a[$w]:-}" ]]; then
      nom=$(xdotool getwindowname "$w" 2>/dev/null) || continue
      [[ -n "$nom" && "$nom" != "Fenêtre Moniplex" ]] || continue   # tableau de bord, bulles et menus
      vue_a[$w]=$maintenant vue_r[$w]=$(compteur 0) nom_de[$w]="$nom"
      ouvertes=$((ouvertes + 1))
      echo "$(date +%T) ouverte : $nom" >>"$travail/fenetres.log"
    elif ((maintenant - vue_a[$w] >= 15)); then
      refermer "$w"
    fi
  done
  r=$(rss)
  ((r > rssmax)) && rssmax=$r
  if [[ -z "$rss60" ]] && ((ecoule >= 60)) && ((${#vue_a[@]} == 0)); then
    rss60=$r fds60=$(fds) fils60=$(fils)
  fi
  # Le dialogue des options, quand aucune autre fenêtre n'est ouverte.
  # Une fenêtre modale qui vient de s'ouvrir (l'alarme suit souvent de
  # près le message refermé) bloquerait la touche : seul le tableau de bord
  # doit être visible au moment de l'appui.
  tableau=$(tableau_actuel)
  calme=0
  if ((maintenant >= prochain_options && options_absent == 0 && ${#vue_a[@]} == 0)) && [[ -n "$tableau" ]]; then
    calme=1
    for w in $(fenetres); do
      nom=$(xdotool getwindowname "$w" 2>/dev/null) || continue
      if [[ -n "$nom" && "$w" != "$tableau" ]]; then calme=0; fi   # les fenêtres sans titre ne comptent pas
    done
  fi
  if ((calme)); then
    xdotool windowfocus --sync "$tableau" 2>/dev/null && xdotool key c 2>/dev/null || true
    dialogue=""
    for ((t = 0; t < 25; t++)); do
      sleep 0.2
      for w in $(fenetres); do
        if [[ "$(xdotool getwindowname "$w" 2>/dev/null)" == Configuration\ de* ]]; then dialogue=$w; fi
      done
      [[ -n "$dialogue" ]] && break
    done
    if [[ -z "$dialogue" ]]; then
      # Une autre fenêtre a pu s'ouvrir juste avant l'appui : on réessaie
      # plus tard, dix fois avant de conclure que le dialogue n'existe pas.
      essais_options=$((essais_options + 1))
      if ((essais_options >= 10)); then
        options_absent=1
        echo "  dialogue des options absent (touche C sans « Configuration de … ») : plus essayé"
      fi
    else
      prochain_options=$((maintenant + 300))
      options=$((options + 1))
      echo "$(date +%T) ouverte : options" >>"$travail/fenetres.log"
      sleep 5
      xdotool windowfocus --sync "$dialogue" 2>/dev/null && xdotool key Escape 2>/dev/null || true
      # Le tableau de bord revient, ses rafraîchissements reprennent.
      sleep 2
      r=$(compteur 0)
      sleep 2
      tableau=$(tableau_actuel)
      if [[ -z "$tableau" ]] || (($(compteur 0) <= r)); then
        echo "  après le dialogue des options : tableau de bord absent ou rafraîchissements arrêtés"
        apres_options=$((apres_options + 1))
      fi
      echo "$(date +%T) refermée : options" >>"$travail/fenetres.log"
    fi
  fi
  if ((maintenant >= prochain_releve)); then
    prochain_releve=$((maintenant + 300))
    echo "  $((ecoule / 60)) min : RSS $(rss) Kio, $(fds) descripteurs, $(fils) fils, $(compteur 0) rafraîchissements, $ouvertes fenêtres ouvertes"
  fi
  sleep 1
done

# Toutes les fenêtres refermées, le calme revenu : les mesures de fin.
for w in "${!vue_a[@]}"; do refermer "$w"; done
sleep 5
tableau=$(tableau_actuel)
for w in $(fenetres); do
  [[ "$w" != "$tableau" ]] && xdotool windowfocus --sync "$w" 2>/dev/null && xdotool key Return 2>/dev/null || true
done
sleep 2
rafraichissements=$(compteur 0)
rssfin=$(rss) fdsfin=$(fds) filsfin=$(fils)
kill -TERM "$p"
for ((t = 0; t < 100; t++)); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
fini=oui
kill -0 "$p" 2>/dev/null && fini=non
rss60=${rss60:-$rssfin} fds60=${fds60:-$fdsfin} fils60=${fils60:-$filsfin}
croissance=$((rssfin - rss60))
taux=$((rafraichissements / duree))
echo "  mémoire résidente : $rss60 Kio après 1 min, $rssfin Kio à la fin (croissance $croissance Kio, au plus $rssmax Kio)"
echo "  descripteurs : $fds60 puis $fdsfin ; fils : $fils60 puis $filsfin"
echo "  $rafraichissements rafraîchissements ($taux par seconde), $ouvertes fenêtres ouvertes dont $options dialogue(s) des options, $sans_rafraichissement sans rafraîchissement"
modales=$(compteur 4) modales_vides=$(compteur 5) sous_modale=$(compteur 6)
echo "  espion : $modales boucles modales refermées, $modales_vides sans rafraîchissement, $sous_modale rafraîchissements sous une modale"
verifier "croissance de la mémoire sous 1 Mio" test "$croissance" -lt 1024
verifier "pas de descripteur de plus" test "$fdsfin" -le "$fds60"
verifier "pas de fil de plus" test "$filsfin" -le "$fils60"
verifier "des rafraîchissements pendant chaque fenêtre" test "$sans_rafraichissement" -eq 0
# Les boucles du dialogue des options sont sans rafraîchissement, comme prévu.
verifier "des rafraîchissements dans chaque boucle modale (hors options)" test "$modales_vides" -le "$options"
verifier "le tableau de bord revient et se rafraîchit après les options" test "$apres_options" -eq 0
verifier "des fenêtres ouvertes pendant l'essai" test "$ouvertes" -gt 0
verifier "fin sur SIGTERM" test "$fini" = oui
if ((echecs)); then
  echo "Endurance : $((duree / 60)) min, $echecs vérification(s) en échec — ÉCHEC"
  exit 1
fi
echo "Endurance : $((duree / 60)) min à 1 ms, mémoire +$croissance Kio, descripteurs $fds60→$fdsfin, fils $fils60→$filsfin, $ouvertes fenêtres toutes rafraîchies — réussie"
