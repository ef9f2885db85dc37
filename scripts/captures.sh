#!/usr/bin/env bash
# Captures d'écran du vrai programme, sous Xvfb et openbox (fenêtres avec
# leur cadre, fond gris uni), avec ses propres répertoires XDG et un
# Moniplex.ini fait pour chaque capture :
#   colonne.png  le tableau de bord en colonne ;
#   ligne.png    le tableau de bord en ligne (ModeMoniplex=Ligne) ;
#   alerte.png   la fenêtre d'une alerte des ressources système (seuil 100 % :
#                toujours levée) ;
#   options.png  le dialogue des options (touche C).
# Chaque image est la fenêtre avec son cadre et une marge, en PNG 8 bits sans
# métadonnées. La date, l'heure et les mesures sont celles de la machine.
# Paquets : xvfb openbox xdotool x11-utils imagemagick.
#   captures.sh [dossier]   (docs/captures/ par défaut ; MONIPLEX_CONSTRUCTION :
#                            dossier de construction)
set -euo pipefail
source "$(dirname "$0")/epreuves/commun.sh"
dossier="${1:-$racine/docs/captures}"
mkdir -p "$dossier"
dossier="$(cd "$dossier" && pwd)"
construire moniplex
moniplex="$construction/moniplex"

echouer() { echo "Captures : $* — ÉCHEC"; exit 1; }

# MONIPLEX_CAPTURES_LARGEUR : un écran plus large (la ligne de toutes les lignes).
largeur="${MONIPLEX_CAPTURES_LARGEUR:-1280}" hauteur=1024
Xvfb -displayfd 3 -screen 0 "${largeur}x${hauteur}x24" -nolisten tcp 3>"$travail/ecran" >"$travail/xvfb.log" 2>&1 &
a_la_fin "kill $! 2>/dev/null"
attendre 10 test -s "$travail/ecran" || echouer "Xvfb ne démarre pas"
export DISPLAY=":$(head -1 "$travail/ecran")"
export XDG_CACHE_HOME="$travail/cache"
gestionnaire() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
openbox --sm-disable >"$travail/openbox.log" 2>&1 &
a_la_fin "kill $! 2>/dev/null"
attendre 10 gestionnaire || echouer "openbox ne démarre pas"
# Fond gris uni sur la fenêtre racine, après openbox qui la remet en noir
# (display pose le fond, puis sort avec le code 1).
convert -size "${largeur}x${hauteur}" xc:'#aaaaaa' "$travail/fond.png"
display -window root "$travail/fond.png" || true
# Le pointeur loin des fenêtres : pas de bulle d'aide sur les captures.
xdotool mousemove "$((largeur - 1))" "$((hauteur - 1))"

# Les fenêtres montrées du programme en cours ($p), par leur nom.
fenetre() { xdotool search --all --onlyvisible --pid "$p" --name "$1" 2>/dev/null | head -1 || true; }
montree() { test -n "$(fenetre "$1")"; }

sans_anniversaire() { ! montree '^Joyeux Anniversaire !$'; }

# lancer <nom> <lignes du Moniplex.ini...> : le programme, son pid dans $p.
lancer() {
  local nom="$1" d="$travail/$1"
  shift
  mkdir -p "$d/config/moniplex" "$d/etat" "$d/donnees" "$d/execution"
  chmod 700 "$d/execution"
  # Windows-1252 et CR LF, comme un Moniplex.ini écrit sous Windows.
  printf '%s\r\n' "$@" | iconv -f UTF-8 -t WINDOWS-1252 >"$d/config/moniplex/Moniplex.ini"
  env XDG_CONFIG_HOME="$d/config" XDG_STATE_HOME="$d/etat" XDG_DATA_HOME="$d/donnees" \
    XDG_RUNTIME_DIR="$d/execution" QT_QPA_PLATFORM=xcb "$moniplex" >"$d/sortie" 2>"$d/erreurs" &
  p=$!
  a_la_fin "disown $p 2>/dev/null; kill -KILL $p 2>/dev/null"
  attendre 10 montree '^Fenêtre Moniplex$' || echouer "$nom : le tableau de bord ne s'est pas montré ($(head -c 200 "$d/erreurs"))"
  # Le 12 mars, la boîte « Joyeux Anniversaire ! » se referme d'abord.
  sleep 0.3
  if ! sans_anniversaire; then
    appuyer "$(fenetre '^Joyeux Anniversaire !$')" Return sans_anniversaire || true
  fi
}
fini() { ! kill -0 "$1" 2>/dev/null; }
arreter() {
  kill -TERM "$p"
  attendre 5 fini "$p" || kill -KILL "$p" 2>/dev/null || true
  wait "$p" 2>/dev/null || true
}

# capturer <fenêtre> <fichier> : la fenêtre, son cadre et une marge de 8
# pixels, prise sur l'écran.
capturer() {
  local w="$1" fichier="$dossier/$2" x y l h g d haut bas marge=8
  read -r x y l h < <(xwininfo -id "$w" | awk '/^  Absolute upper-left X:/ { x = $4 + 0 }
    /^  Absolute upper-left Y:/ { y = $4 + 0 } /^  Width:/ { l = $2 + 0 } /^  Height:/ { h = $2 + 0 }
    END { print x, y, l, h }')
  # Le cadre d'openbox : gauche, droite, haut, bas (rien pour une fenêtre sans bord).
  read -r g d haut bas < <(xprop -id "$w" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  x=$((x - ${g:-0} - marge)) y=$((y - ${haut:-0} - marge))
  l=$((l + ${g:-0} + ${d:-0} + 2 * marge)) h=$((h + ${haut:-0} + ${bas:-0} + 2 * marge))
  ((x < 0)) && { l=$((l + x)); x=0; }
  ((y < 0)) && { h=$((h + y)); y=0; }
  ((x + l > largeur)) && l=$((largeur - x))
  ((y + h > hauteur)) && h=$((hauteur - y))
  import -window root -crop "${l}x${h}+${x}+${y}" +repage -strip \
    -define png:exclude-chunks=date,time "PNG8:$fichier"
  echo "  $2 : ${l}x${h}, $(stat -c %s "$fichier") octets"
}

# Sans son, l'unité C seule ; la fenêtre à (16, 16), loin des bords.
# MONIPLEX_CAPTURES_REGLAGES : lignes de [Config] de plus, séparées par des
# blancs (captures-capteurs.sh y met les lignes des capteurs).
read -r -a reglages <<<"${MONIPLEX_CAPTURES_REGLAGES:-}"
config=('[Config]' 'Sons=Non' 'ListeDisques=C' "${reglages[@]}")
position=('[MoniplexWindow]' 'Top=16' 'Left=16')

# (a) et (d) : en colonne, puis le dialogue des options.
lancer colonne "${config[@]}" 'ModeMoniplex=Colonne' "${position[@]}"
sleep 1.5   # quelques rafraîchissements
capturer "$(fenetre '^Fenêtre Moniplex$')" colonne.png
appuyer "$(fenetre '^Fenêtre Moniplex$')" c montree '^Configuration de ' ||
  echouer "la touche C n'ouvre pas « Configuration de … »"
sleep 0.8
xdotool mousemove "$((largeur - 1))" "$((hauteur - 1))"
capturer "$(fenetre '^Configuration de ')" options.png
appuyer "$(fenetre '^Configuration de ')" Escape montree '^Fenêtre Moniplex$' || true
arreter

# (b) : en ligne.
lancer ligne "${config[@]}" 'ModeMoniplex=Ligne' "${position[@]}"
sleep 1.5
capturer "$(fenetre '^Fenêtre Moniplex$')" ligne.png
arreter

# (c) : une alerte toujours levée (ressources système sous 100 %).
lancer alerte "${config[@]}" 'NombreAvertissements=1' "${position[@]}" \
  '[Avertissement_0]' 'Ressource=Système' 'Seuil=100' 'Unité=%'
attendre 10 montree '^Alarme Moniplex' || echouer "l'alerte ne s'ouvre pas"
sleep 0.8
xdotool mousemove "$((largeur - 1))" "$((hauteur - 1))"
capturer "$(fenetre '^Alarme Moniplex')" alerte.png
arreter

echo "Captures : colonne, ligne, alerte, options dans $dossier — réussies"
