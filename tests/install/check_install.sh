#!/usr/bin/env bash
# check_install.sh BUILD_DIR: installs the build into a scratch prefix and checks the tree:
# the programs, a valid desktop entry, the icons, and a file type that the shared MIME
# database takes, with its glob and magic.
set -euo pipefail

build=${1:?usage: check_install.sh BUILD_DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "check_install: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in orbivane orbivane-render; do
    [[ -x $prefix/bin/$program ]] || fail "bin/$program is missing or not executable"
done

share=$prefix/share
entry=$share/applications/orbivane.desktop
[[ -f $entry ]] || fail "the desktop entry is missing"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
grep -qx 'Exec=orbivane %f' "$entry" || fail "the desktop entry does not pass the file on"
grep -qx 'Icon=orbivane' "$entry" || fail "the desktop entry names another icon"
grep -qx 'MimeType=application/x-ilda;' "$entry" || fail "the desktop entry lacks the file type"

svg=$share/icons/hicolor/scalable/apps/orbivane.svg
png=$share/icons/hicolor/256x256/apps/orbivane.png
xmllint --noout "$svg" || fail "the scalable icon is not well-formed"
[[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "the 256 pixel icon is not a PNG"
# Width and height are the two big-endian words after the IHDR chunk's type.
[[ $(od -An -j16 -N8 -tx1 "$png" | tr -d ' \n') == 0000010000000100 ]] ||
    fail "the 256 pixel icon is not 256 by 256"

types=$share/mime/packages/orbivane-ilda.xml
xmllint --noout "$types" || fail "the file type definition is not well-formed"
# The database compiler refuses a definition it cannot read; what it makes of this one
# must hold the type, its glob and its magic.
if ! said=$(update-mime-database "$share/mime" 2>&1); then
    echo "$said" >&2
    fail "the MIME database refuses the definition"
fi
[[ -f $share/mime/application/x-ilda.xml ]] || fail "the MIME database has no application/x-ilda"
grep -qx '50:application/x-ilda:\*\.ild' "$share/mime/globs2" || fail "no glob *.ild"
grep -aq 'application/x-ilda' "$share/mime/magic" || fail "no magic for application/x-ilda"
grep -aq '>0=.\{0,2\}ILDA' "$share/mime/magic" || fail "the magic is not ILDA at offset 0"
echo "check_install: the install tree is complete"
