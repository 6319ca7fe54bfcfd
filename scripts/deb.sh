#!/usr/bin/env bash
# Makes the Debian package from the build's install rules (CPack) and checks it as it ships:
# the menu entry with desktop-file-validate, the AppStream metadata with appstreamcli, the
# package with lintian (no error allowed; warnings are printed).
set -euo pipefail
build=$1
rm -f "$build"/package/vindolo_*.deb
(cd "$build" && cpack --config CPackConfig.cmake)
debs=("$build"/package/vindolo_*.deb)
deb=${debs[0]}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
echo "== desktop-file-validate"
desktop-file-validate "$root"/usr/share/applications/*.desktop
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
echo "== lintian"
lintian --fail-on error --display-info "$deb"
echo "Pacchetto pronto: $deb"
