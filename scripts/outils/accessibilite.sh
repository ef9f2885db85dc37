#!/usr/bin/env bash
# Montre ce qu'un lecteur d'écran voit du tableau de bord : lance moniplex sous
# Xvfb avec un bus D-Bus et le registre AT-SPI, puis imprime les boutons et
# les jauges (avec leur valeur). Paquets : xvfb at-spi2-core python3-pyatspi.
set -euo pipefail
racine="$(cd "$(dirname "$0")/../.." && pwd)"
programme="${1:-$racine/build/moniplex}"
dossier="$(mktemp -d)"
trap 'rm -rf "$dossier"' EXIT
export XDG_CONFIG_HOME="$dossier/cfg" XDG_STATE_HOME="$dossier/etat" XDG_RUNTIME_DIR="$dossier/exec"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
xvfb-run -a dbus-run-session bash -c "
  /usr/libexec/at-spi-bus-launcher --launch-immediately & sleep 1
  '$programme' & pid=\$!
  sleep 2
  /usr/bin/python3 '$racine/scripts/outils/arbre-accessible.py'
  kill -TERM \$pid; wait \$pid" 2>/dev/null
