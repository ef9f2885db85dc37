#!/usr/bin/env bash
# Installe les paquets Debian nécessaires à la construction, aux tests et
# à l'exécution (root ou sudo). Ne fait rien si tout est déjà là.
set -euo pipefail

paquets=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev libgl-dev libxcb1-dev qt6-translations-l10n
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcanberra-dev libcanberra-pulse sound-theme-freedesktop xdg-utils
  libfuse3-dev fuse3 libqt6svg6 adwaita-icon-theme dbus-daemon openbox
  desktop-file-utils appstream locales
  xvfb xauth x11-utils xdotool imagemagick fonts-dejavu-core fonts-liberation
)

manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done

if ((${#manquants[@]})); then
  sudo_=""
  if [[ $(id -u) -ne 0 ]]; then sudo_="sudo"; fi
  echo "Installation : ${manquants[*]}"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${manquants[@]}" >/dev/null
fi

# Les locales réelles qu'éprouvent les tests des paramètres régionaux.
locales_voulues=(en_US.UTF-8 de_DE.UTF-8 fr_FR.UTF-8)
a_generer=()
for l in "${locales_voulues[@]}"; do
  locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || a_generer+=("$l")
done
if ((${#a_generer[@]})); then
  sudo_=""
  if [[ $(id -u) -ne 0 ]]; then sudo_="sudo"; fi
  for l in "${a_generer[@]}"; do
    $sudo_ sed -i "s/^# *\(${l} UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l} UTF-8" /etc/locale.gen || echo "${l} UTF-8" | $sudo_ tee -a /etc/locale.gen >/dev/null
  done
  $sudo_ locale-gen >/dev/null
fi
