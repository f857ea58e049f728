# Sourced by the play and test scripts: installs the Debian packages that are
# missing, through sudo when not run as root.
installer_paquets() {
    local manquants=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    echo "Installing: ${manquants[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${manquants[@]}"
}

PAQUETS_CONSTRUCTION=(cmake make g++ libsfml-dev libopenal-dev libx11-dev libgl-dev)
