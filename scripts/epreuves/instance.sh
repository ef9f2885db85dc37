#!/usr/bin/env bash
# Épreuve de l'instance unique sur le vrai programme (hors écran, avec ses
# propres répertoires XDG) :
# - 100 démarrages simultanés (ou le nombre donné) : exactement un tableau
#   de bord ; les autres montrent « Moniplex est déjà lancé. » ;
# - un tableau de bord tué par SIGKILL n'empêche pas le démarrage suivant ;
# - un verrou posé par un autre utilisateur (uid 65534, en root) : fichier,
#   lien, répertoire d'exécution, sous-répertoire d'un répertoire partagé ;
#   le programme refuse de démarrer, avec un message en français (sortie
#   d'erreur et boîte), sans tableau de bord.
# Un tableau de bord se reconnaît du dehors : il garde /proc/meminfo ouvert
# (relu à chaque rafraîchissement) et tient le verrou (/proc/locks).
#   instance.sh [démarrages]
set -euo pipefail
source "$(dirname "$0")/commun.sh"
nombre="${1:-100}"
construire moniplex
moniplex="$construction/moniplex"

pids=()
a_la_fin 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null; done'

# Répertoires XDG de l'épreuve ; le répertoire d'exécution est donné.
preparer() {  # preparer <nom> : XDG_* pour ce nom
  local d="$travail/$1"
  mkdir -p "$d/config/moniplex" "$d/etat" "$d/donnees" "$d/execution"
  chmod 700 "$d/execution"
  printf '[Config]\r\nSons=Non\r\n' >"$d/config/moniplex/Moniplex.ini"
  export XDG_CONFIG_HOME="$d/config" XDG_STATE_HOME="$d/etat" XDG_DATA_HOME="$d/donnees"
  export XDG_RUNTIME_DIR="$d/execution"
}
export QT_QPA_PLATFORM=offscreen

lancer() {  # lancer <journal> : démarre le programme, son pid dans $dernier
  "$moniplex" >"$1.sortie" 2>"$1.erreurs" &
  dernier=$!
  disown "$dernier"   # ni attente ni avis « Killed » : les pid sont suivis ici
  pids+=("$dernier")
}

est_tableau() {  # le processus relit /proc/meminfo
  local p="$1" f
  for f in /proc/"$p"/fd/*; do
    [[ "$(readlink "$f" 2>/dev/null)" == /proc/meminfo ]] && return 0
  done
  return 1
}

vivant() { kill -0 "$1" 2>/dev/null && [[ "$(awk '{print $3}' /proc/"$1"/stat 2>/dev/null)" != Z ]]; }

# Détenteurs du verrou (flock) du fichier donné.
detenteurs() {
  local ino
  ino=$(stat -c %i "$1" 2>/dev/null) || { echo 0; return; }
  awk -v ino="$ino" '$2 == "FLOCK" { split($6, a, ":"); if (a[3] == ino) n++ } END { print n + 0 }' /proc/locks
}

compter() {  # tableaux, en attente (vivants sans tableau), finis
  tableaux=0 attente=0 finis=0
  for p in "${groupe[@]}"; do
    if ! vivant "$p"; then finis=$((finis + 1))
    elif est_tableau "$p"; then tableaux=$((tableaux + 1)); tableau=$p
    else attente=$((attente + 1)); fi
  done
}

# --- 100 démarrages simultanés.
preparer commun
verrou="$XDG_RUNTIME_DIR/moniplex.lock"
groupe=()
debut=$(date +%s%N)
for ((i = 0; i < nombre; i++)); do
  lancer "$travail/commun/demarrage-$i"
  groupe+=("$dernier")
done
# Jusqu'à ce que tout soit posé : un tableau de bord, les autres en attente
# de leur boîte ou finis, rien qui bouge pendant 2 s (60 s au plus).
stable=0 avant=""
for ((t = 0; t < 120 && stable < 4; t++)); do
  sleep 0.5
  compter
  etat="$tableaux/$attente/$finis"
  if [[ "$etat" == "$avant" && $tableaux -ge 1 ]]; then stable=$((stable + 1)); else stable=0; fi
  avant="$etat"
done
duree=$((($(date +%s%N) - debut) / 1000000000))
tenus=$(detenteurs "$verrou")
echo "  $nombre démarrages en $duree s : $tableaux tableau(x) de bord, $attente en attente de « déjà lancé », $finis fini(s), verrou tenu par $tenus"
verifier "exactement un tableau de bord" test "$tableaux" -eq 1
verifier "le verrou tenu une seule fois" test "$tenus" -eq 1
# Les refusés ont leur boîte ; SIGTERM doit les finir (comme le bouton OK).
obeissent=0
for p in "${groupe[@]}"; do [[ "$p" != "${tableau:-}" ]] && vivant "$p" && kill -TERM "$p" || true; done
sleep 3
for p in "${groupe[@]}"; do
  if [[ "$p" != "${tableau:-}" ]] && ! vivant "$p"; then obeissent=$((obeissent + 1)); fi
done
echo "  refusés finis par SIGTERM : $obeissent/$((nombre - 1))"
verifier "les refusés finissent sur SIGTERM" test "$obeissent" -eq "$((nombre - 1))"
for p in "${groupe[@]}"; do [[ "$p" != "${tableau:-}" ]] && kill -KILL "$p" 2>/dev/null || true; done

# --- Le tableau de bord tué par SIGKILL ne bloque pas le suivant.
if [[ -n "${tableau:-}" ]]; then
  kill -KILL "$tableau"
  for ((t = 0; t < 50; t++)); do vivant "$tableau" || break; sleep 0.1; done
fi
lancer "$travail/commun/apres-sigkill"
groupe=("$dernier")
repris=non
for ((t = 0; t < 40; t++)); do
  sleep 0.25
  if vivant "$dernier" && est_tableau "$dernier" && [[ $(detenteurs "$verrou") -eq 1 ]]; then repris=oui; break; fi
done
echo "  après SIGKILL du tableau de bord : nouveau tableau de bord $repris (en $((t / 4)) s)"
verifier "démarrage après SIGKILL" test "$repris" = oui
kill -KILL "$dernier" 2>/dev/null || true

# --- Verrous posés par un autre utilisateur : refus en français, aucun tableau de bord.
autre=65534
# Le refus s'écrit sur la sortie d'erreur et se montre dans une boîte (lancé
# du menu du bureau, personne ne lit la sortie d'erreur) : la boîte ouverte,
# SIGTERM la ferme comme le bouton OK, et le code reste 1.
refuser() {  # refuser <cas> <texte attendu>
  local cas="$1" attendu="$2" code=0 boite=non p t
  "$moniplex" >"$travail/$cas.sortie" 2>"$travail/$cas.erreurs" &
  p=$!
  pids+=("$p")
  for ((t = 0; t < 100; t++)); do
    [[ -s "$travail/$cas.erreurs" ]] && break
    sleep 0.1
  done
  sleep 0.5
  if vivant "$p" && ! est_tableau "$p"; then boite=oui; fi
  kill -TERM "$p" 2>/dev/null || true
  wait "$p" || code=$?
  local message
  message=$(head -c 300 "$travail/$cas.erreurs")
  echo "  $cas : boîte $boite, code $code, « $message »"
  verifier "$cas : boîte du refus ouverte" test "$boite" = oui
  verifier "$cas : refus (code 1)" test "$code" -eq 1
  verifier "$cas : message en français" grep -q "^Moniplex ne peut pas démarrer : .*$attendu" "$travail/$cas.erreurs"
}
preparer fichier
touch "$XDG_RUNTIME_DIR/moniplex.lock" && chown "$autre:$autre" "$XDG_RUNTIME_DIR/moniplex.lock"
refuser "fichier verrou d'un autre" "appartient à un autre utilisateur"
preparer lien
ln -s /dev/null "$XDG_RUNTIME_DIR/moniplex.lock" && chown -h "$autre:$autre" "$XDG_RUNTIME_DIR/moniplex.lock"
refuser "lien à la place du verrou" "est un lien symbolique"
preparer repertoire
chown "$autre:$autre" "$XDG_RUNTIME_DIR"
refuser "répertoire d'exécution d'un autre" "appartient à un autre utilisateur"
preparer partage
chmod 1777 "$XDG_RUNTIME_DIR"
mkdir -m 700 "$XDG_RUNTIME_DIR/moniplex-$(id -u)" && chown "$autre:$autre" "$XDG_RUNTIME_DIR/moniplex-$(id -u)"
refuser "sous-répertoire partagé d'un autre" "appartient à un autre utilisateur"

if ((echecs)); then
  echo "Épreuve de l'instance unique : $echecs vérification(s) en échec — ÉCHEC"
  exit 1
fi
echo "Épreuve de l'instance unique : $nombre démarrages, un seul tableau de bord, reprise après SIGKILL, 4 verrous posés refusés — réussie"
