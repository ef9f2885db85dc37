#!/usr/bin/env bash
# Recherche de fautes par libFuzzer : construit les cibles de fuzz/ avec
# clang (build-fuzz/, option MONIPLEX_FUZZ), puis les lance toutes en même
# temps, chacune `secondes` secondes (60 par défaut), depuis ses graines et
# avec son dictionnaire. Imprime pour chaque cible ses exécutions et ses
# trouvailles (gardées dans build-fuzz/fuzz/trouvailles/<cible>/), puis un
# bilan ; code de sortie non nul à la moindre trouvaille.
#   fuzz.sh [secondes] [cible ...]
# Une trouvaille se rejoue seule : build-fuzz/fuzz/fuzz_<cible> <fichier>.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
secondes="${1:-60}"
shift || true
if ! [[ "$secondes" =~ ^[0-9]+$ ]] || ((secondes < 1)); then
  echo "Usage : fuzz.sh [secondes] [cible ...]" >&2
  exit 2
fi
construction="$racine/build-fuzz"
cibles=("$@")
if ((${#cibles[@]} == 0)); then
  cibles=(fichier_ini configuration scenario format cp1252 copieur)
fi

# MONIPLEX_SANS_CONSTRUCTION=1 : les cibles déjà construites.
if [[ "${MONIPLEX_SANS_CONSTRUCTION:-0}" != 1 ]]; then
  "$racine/scripts/installer-dependances.sh"
  # clang et son libFuzzer ne servent qu'ici : installés à la demande.
  if ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed"; then
    sudo_=""
    if [[ $(id -u) -ne 0 ]]; then sudo_="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
  fi
  mkdir -p "$construction"
  CC=clang CXX=clang++ cmake -S "$racine" -B "$construction" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMONIPLEX_FUZZ=ON -DMONIPLEX_TESTS=OFF -DMONIPLEX_BENCH=OFF >"$construction/configuration.log" 2>&1 ||
    { cat "$construction/configuration.log"; exit 1; }
  cmake --build "$construction" --parallel "$(nproc)" --target mpx_fuzz
fi

sortie="$construction/fuzz"
# Les cibles qui touchent au disque (copieur, scénario) travaillent sous ce
# répertoire, effacé à la fin quoi qu'il arrive.
TMPDIR="$(mktemp -d "${TMPDIR:-/tmp}/moniplex-fuzz-XXXXXX")"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT

pids=()
for cible in "${cibles[@]}"; do
  corpus="$sortie/corpus/$cible"
  trouvailles="$sortie/trouvailles/$cible"
  mkdir -p "$corpus" "$trouvailles"
  rm -f "$trouvailles"/crash-* "$trouvailles"/leak-* "$trouvailles"/timeout-* "$trouvailles"/oom-*
  # Le corpus grandit d'une passe à l'autre ; les graines du dépôt sont
  # relues à chaque fois.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$sortie/fuzz_$cible" -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -dict="$racine/fuzz/$cible.dict" -artifact_prefix="$trouvailles/" -print_final_stats=1 \
    "$corpus" "$racine/fuzz/$cible/graines" >"$sortie/$cible.log" 2>&1 &
  pids+=($!)
done

echec=0
total=0
for i in "${!cibles[@]}"; do
  cible="${cibles[$i]}"
  code=0
  wait "${pids[$i]}" || code=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$sortie/$cible.log" | tail -1)
  trouvees=$(find "$sortie/trouvailles/$cible" -maxdepth 1 -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-14s %10s exécutions, %d trouvaille(s)\n' "$cible" "${executions:-?}" "$trouvees"
  if ((trouvees > 0 || code != 0)); then
    echec=1
    grep -E 'Faute :|ERROR:|SUMMARY' "$sortie/$cible.log" | head -5 | sed 's/^/    /'
    echo "    journal : $sortie/$cible.log"
  fi
  total=$((total + trouvees))
done
if ((echec)); then
  echo "Fuzz : ÉCHEC, $total trouvaille(s) en ${secondes} s par cible (${#cibles[@]} cibles)."
  exit 1
fi
echo "Fuzz : ${#cibles[@]} cibles, ${secondes} s chacune, aucune trouvaille."
