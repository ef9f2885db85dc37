#!/usr/bin/env bash
# Manières du tableau de bord envers le gestionnaire de fenêtres, sur le vrai
# programme sous Xvfb et openbox, avec ses propres répertoires XDG :
# - absent de la barre des tâches et du pager : _NET_WM_STATE contient
#   _NET_WM_STATE_SKIP_TASKBAR et _NET_WM_STATE_SKIP_PAGER ;
# - sur tous les bureaux : _NET_WM_DESKTOP vaut 0xFFFFFFFF, et la fenêtre
#   reste visible sur un autre bureau (une fenêtre ordinaire, elle, disparaît) ;
# - au-dessus seulement avec AuDessus=Oui : _NET_WM_STATE_ABOVE, et le
#   tableau reste au-dessus d'une fenêtre ordinaire qu'on active (dessous
#   avec AuDessus=Non).
# Vérifié pour AuDessus=Non puis Oui, au départ, après le dialogue des options
# (touche C puis Échap : le tableau est caché puis remontré), après le
# remplacement d'openbox par un nouveau, puis après le réglage inverse choisi
# dans le dialogue (la fenêtre X est alors refaite). Une ligne de bilan ;
# --details montre chaque relevé.
# Paquets : xvfb openbox x11-utils xdotool.
#   manieres.sh [--details]     (MONIPLEX_CONSTRUCTION : dossier de construction)
set -euo pipefail
source "$(dirname "$0")/../epreuves/commun.sh"
details=0
[[ "${1:-}" == --details ]] && details=1
construire moniplex
moniplex="$construction/moniplex"
debut=$(date +%s%N)

dire() { if ((details)); then echo "$@"; fi; }

# Un écran à soi (Xvfb choisit un numéro libre) et openbox.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$travail/ecran" >"$travail/xvfb.log" 2>&1 &
xvfb=$!
a_la_fin "kill $xvfb 2>/dev/null"
attendre 10 test -s "$travail/ecran" || { echo "Manières du tableau de bord : Xvfb ne démarre pas — ÉCHEC"; exit 1; }
export DISPLAY=":$(head -1 "$travail/ecran")"
export XDG_CACHE_HOME="$travail/cache"
temoin() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p'; }
temoin_change() { local t; t=$(temoin); [[ -n "$t" && "$t" != "$1" ]]; }
openbox --sm-disable >"$travail/openbox.log" 2>&1 &
openbox=$!
a_la_fin "kill $openbox 2>/dev/null"
attendre 10 temoin_change "" || { echo "Manières du tableau de bord : openbox ne démarre pas — ÉCHEC"; exit 1; }

# Une fenêtre ordinaire, témoin de l'empilement et des bureaux.
xmessage -geometry +0+0 -title Ordinaire "Fenêtre ordinaire" >/dev/null 2>&1 &
xmessage=$!
a_la_fin "kill $xmessage 2>/dev/null"
ordinaire_id() { xdotool search --onlyvisible --name "^Ordinaire$" 2>/dev/null | head -1 || true; }
ordinaire_montree() { test -n "$(ordinaire_id)"; }
attendre 10 ordinaire_montree || { echo "Manières du tableau de bord : xmessage ne s'ouvre pas — ÉCHEC"; exit 1; }
ordinaire=$(ordinaire_id)

# Les fenêtres du programme en cours ($p), montrées, par leur nom.
fenetre() { xdotool search --all --onlyvisible --pid "$p" --name "$1" 2>/dev/null | head -1 || true; }
tableau() { fenetre '^Fenêtre Moniplex$'; }
dialogue() { fenetre '^Configuration de '; }
montre() { test -n "$("$1")"; }
cache() { test -z "$("$1")"; }
hexa() { printf '0x%x' "$1"; }
contient() { [[ " $1 " == *" $2 "* ]]; }
manque() { ! contient "$@"; }
fini() { ! kill -0 "$1" 2>/dev/null; }
bureau_courant() { xprop -root _NET_CURRENT_DESKTOP | grep -q "= $1\$"; }
visible() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
invisible() { ! visible "$1"; }
# Le dessus de la pile des clients d'openbox : celle des deux fenêtres qui est
# citée en dernier.
dessus() {
  local pile
  pile=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
  local a b i=0 pa=-1 pb=-1
  a=$(hexa "$1") b=$(hexa "$2")
  for f in $pile; do
    [[ "$f" == "$a" ]] && pa=$i
    [[ "$f" == "$b" ]] && pb=$i
    i=$((i + 1))
  done
  ((pa > pb))
}

releves=0
# controler <AuDessus> <moment> : les manières du tableau montré.
controler() {
  local au_dessus="$1" moment="$2" w etat bureau
  w=$(tableau)
  if [[ -z "$w" ]]; then
    echo "  ÉCHEC : AuDessus=$au_dessus, $moment : tableau de bord absent"
    echecs=$((echecs + 1))
    return
  fi
  etat=$(xprop -id "$w" _NET_WM_STATE)
  bureau=$(xprop -id "$w" -f _NET_WM_DESKTOP 32x _NET_WM_DESKTOP)
  dire "  AuDessus=$au_dessus, $moment : $etat ; $bureau"
  local atomes="${etat#*= }"
  atomes="${atomes//,/}"
  local quoi="AuDessus=$au_dessus, $moment ($etat ; $bureau)"
  verifier "$quoi : _NET_WM_STATE_SKIP_TASKBAR" contient "$atomes" _NET_WM_STATE_SKIP_TASKBAR
  verifier "$quoi : _NET_WM_STATE_SKIP_PAGER" contient "$atomes" _NET_WM_STATE_SKIP_PAGER
  if [[ "$au_dessus" == Oui ]]; then
    verifier "$quoi : _NET_WM_STATE_ABOVE" contient "$atomes" _NET_WM_STATE_ABOVE
  else
    verifier "$quoi : pas de _NET_WM_STATE_ABOVE" manque "$atomes" _NET_WM_STATE_ABOVE
  fi
  verifier "$quoi : _NET_WM_DESKTOP 0xffffffff" test "${bureau#*= }" = 0xffffffff
  # Ce qu'en fait openbox : l'empilement sous une fenêtre activée...
  xdotool windowactivate --sync "$ordinaire" 2>/dev/null || true
  if [[ "$au_dessus" == Oui ]]; then
    verifier "$quoi : au-dessus de la fenêtre activée" attendre 2 dessus "$w" "$ordinaire"
  else
    verifier "$quoi : sous la fenêtre activée" attendre 2 dessus "$ordinaire" "$w"
  fi
  # ...et un autre bureau : le tableau y est, la fenêtre ordinaire non.
  xdotool set_desktop 2
  if attendre 3 bureau_courant 2; then
    verifier "$quoi : visible sur le bureau 3" attendre 2 visible "$w"
    verifier "$quoi : la fenêtre ordinaire absente du bureau 3" attendre 2 invisible "$ordinaire"
  else
    verifier "$quoi : passage au bureau 3" false
  fi
  xdotool set_desktop 0
  attendre 3 bureau_courant 0 || true
  releves=$((releves + 1))
}

# Une boîte « Joyeux Anniversaire ! » (le 12 mars) se referme d'abord.
boite_anniversaire() { fenetre '^Joyeux Anniversaire !$'; }
anniversaire() {
  local b
  b=$(boite_anniversaire)
  if [[ -n "$b" ]]; then
    xdotool windowactivate --sync "$b" key Return 2>/dev/null || true
    attendre 3 cache boite_anniversaire || true
  fi
}

# basculer <Oui|Non> : « Toujours au dessus » ou « Normale » choisi au clavier
# dans l'onglet Général du dialogue des options, puis Ok (Entrée). Ces
# lettres soulignées servent deux fois dans l'onglet (« dess&us » et
# « Min&ute », « Norma&le » et « &Ligne ») : chaque appui passe de l'une à
# l'autre, et deux appuis suivis d'Espace cochent les deux (vers Non, la
# disposition passe donc aussi en ligne).
focalisee() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }
basculer() {
  local lettre=u d i
  [[ "$1" == Non ]] && lettre=l
  appuyer "$(tableau)" c montre dialogue || return 1
  d=$(dialogue)
  attendre 3 focalisee "$d" || return 1
  sleep 0.3
  xdotool key alt+g
  sleep 0.2
  for i in 1 2; do
    xdotool key "alt+$lettre"
    sleep 0.1
    xdotool key space
    sleep 0.1
  done
  xdotool key Return
  attendre 5 cache dialogue && attendre 5 montre tableau
}

# cas <AuDessus> : un programme avec ce réglage, les quatre moments.
cas() {
  local au_dessus="$1" d="$travail/$1"
  mkdir -p "$d/config/moniplex" "$d/etat" "$d/donnees" "$d/execution"
  chmod 700 "$d/execution"
  printf '[Config]\r\nSons=Non\r\nAuDessus=%s\r\n' "$au_dessus" >"$d/config/moniplex/Moniplex.ini"
  env XDG_CONFIG_HOME="$d/config" XDG_STATE_HOME="$d/etat" XDG_DATA_HOME="$d/donnees" \
    XDG_RUNTIME_DIR="$d/execution" QT_QPA_PLATFORM=xcb "$moniplex" >"$d/sortie" 2>"$d/erreurs" &
  p=$!
  a_la_fin "disown $p 2>/dev/null; kill -KILL $p 2>/dev/null"
  if ! attendre 10 montre tableau; then
    echo "  ÉCHEC : AuDessus=$au_dessus : le tableau de bord ne s'est pas montré ($(head -c 200 "$d/erreurs"))"
    echecs=$((echecs + 1))
    return
  fi
  sleep 0.3
  anniversaire
  controler "$au_dessus" "au départ"

  # Le dialogue des options cache le tableau ; Échap le referme et le tableau revient.
  if appuyer "$(tableau)" c montre dialogue; then
    verifier "AuDessus=$au_dessus : tableau caché pendant le dialogue" cache tableau
    verifier "AuDessus=$au_dessus : dialogue refermé par Échap" appuyer "$(dialogue)" Escape cache dialogue
    if attendre 5 montre tableau; then
      sleep 0.3
      controler "$au_dessus" "après le dialogue des options"
    else
      verifier "AuDessus=$au_dessus : tableau remontré après le dialogue" false
    fi
  else
    verifier "AuDessus=$au_dessus : la touche C ouvre « Configuration de … »" false
  fi

  # Un nouvel openbox remplace l'ancien : il relit les états de la fenêtre
  # qu'il reprend.
  local t ancien=$openbox
  t=$(temoin)
  openbox --replace --sm-disable >>"$travail/openbox.log" 2>&1 &
  openbox=$!
  a_la_fin "kill $openbox 2>/dev/null"
  if attendre 10 temoin_change "$t" && attendre 5 fini "$ancien"; then
    wait "$ancien" 2>/dev/null || true
    sleep 0.3
    controler "$au_dessus" "après le remplacement d'openbox"
  else
    verifier "AuDessus=$au_dessus : openbox remplacé par un nouveau" false
  fi

  # AuDessus changé dans le dialogue : la fenêtre X est refaite, les états
  # doivent la suivre.
  local autre=Oui
  [[ "$au_dessus" == Oui ]] && autre=Non
  if basculer "$autre"; then
    sleep 0.3
    controler "$autre" "après le changement depuis AuDessus=$au_dessus dans les options"
  else
    verifier "AuDessus=$au_dessus : « $autre » choisi dans le dialogue, tableau remontré" false
  fi

  kill -TERM "$p"
  verifier "AuDessus=$au_dessus : fin sur SIGTERM" attendre 5 fini "$p"
  wait "$p" 2>/dev/null || true
}

cas Non
cas Oui

duree=$((($(date +%s%N) - debut) / 1000000))
temps="$((duree / 1000)),$(printf '%02d' $((duree % 1000 / 10))) s"
if ((echecs)); then
  echo "Manières du tableau de bord : $echecs vérification(s) en échec sur $releves relevés, en $temps — ÉCHEC"
  exit 1
fi
echo "Manières du tableau de bord : AuDessus Non et Oui, $releves relevés (départ, après les options, après openbox remplacé, après AuDessus changé) : hors barre des tâches et pager, tous les bureaux, au-dessus seulement avec Oui, en $temps — réussie"
