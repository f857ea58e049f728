#!/usr/bin/env bash
# Makes the Windows icon (.ico) of the game from the drawings of every size in
# dist/icons, which the asset generator makes (tools/pictures.py): each size
# as drawn rather than one picture scaled, the smallest first. Windows shows
# the size nearest what it needs: 16 and 24 in title bars and lists, 32 and 48
# on the desktop and in the task bar, 256 (kept as PNG in the file) in large
# views. Needs ImageMagick's convert. The same drawings give the same bytes.
#
# Usage: icone_windows.sh ICONS_DIR OUT.ico
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "usage: $0 ICONS_DIR OUT.ico" >&2
    exit 2
fi
dessins=()
while read -r taille; do
    dessins+=("$1/${taille}x${taille}.png")
done < <(find "$1" -maxdepth 1 -name '*x*.png' -printf '%f\n' | sed -n 's/^\([0-9]*\)x\1\.png$/\1/p' | sort -n)
((${#dessins[@]} > 0)) || { echo "$0: no NxN.png drawing in $1" >&2; exit 1; }
# Without the time stamps ImageMagick writes into the PNG it embeds.
convert "${dessins[@]}" -define png:exclude-chunks=date,time "$2.tmp.ico"
mv "$2.tmp.ico" "$2"
