#!/usr/bin/env bash
# Vérifie que tout le C++ suivi par git suit .clang-format : la moindre
# différence est listée et fait échouer (clang-format -i la corrige).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format absent (paquet clang-format)" >&2; exit 1; }
mapfile -t fichiers < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${fichiers[@]}"; then
  echo "Mise en forme : des fichiers diffèrent de .clang-format (clang-format -i <fichier>)." >&2
  exit 1
fi
echo "Mise en forme : ${#fichiers[@]} fichiers conformes à .clang-format."
