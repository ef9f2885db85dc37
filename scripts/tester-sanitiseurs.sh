#!/usr/bin/env bash
# Construit dans build-san/ avec AddressSanitizer et UndefinedBehaviorSanitizer,
# et y relance les tests du cœur et des fenêtres (fuites comprises). Les tests
# Linux restent à la passe normale : ils lancent de vrais services de l'hôte.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
"$racine/scripts/installer-dependances.sh"
# Sans -Werror ici : sous ASan, GCC 12 voit des « peut-être non initialisé »
# imaginaires dans les en-têtes de la bibliothèque standard (std::regex) ;
# les avertissements de notre code sont refusés par la passe normale.
"$racine/scripts/construire.sh" -B "$racine/build-san" -DMONIPLEX_SANITISEURS=ON -DMONIPLEX_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 QT_QPA_PLATFORM=offscreen
cd "$racine/build-san"
ctest -L '^(core|ihm)$' --output-on-failure --parallel "$(nproc)" --timeout 300
