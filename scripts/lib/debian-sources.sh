# Shared by scripts/web.sh and scripts/windows.sh: installing the Debian
# packages a build needs, and fetching and unpacking Debian source packages,
# at pinned versions, through an apt configuration of our own. Sourced, not
# run.

# The source packages the cross-built libraries come from, at the versions
# fetched. What is built is the upstream tarball (Debian's patches are not
# applied), so the library caches are keyed by the upstream version within
# (upstream_version): a cache built from one Debian revision serves the next.
# When Debian stops offering one of these, fetching says so and names this
# table.
declare -A debian_versions=(
  [libsdl2]=2.26.5+dfsg-1
  [libsdl2-mixer]=2.6.2+dfsg-2
  [libjpeg-turbo]=1:2.1.5-2
  [libpng1.6]=1.6.39-2+deb12u5
  [zlib]=1:1.2.13.dfsg-1
)

# Prints the upstream version within a pinned package's Debian version:
# 1:1.2.13.dfsg-1 is 1.2.13, 2.26.5+dfsg-1 is 2.26.5.
upstream_version() {
  local version="${debian_versions[$1]:?no pinned version of $1}"
  version="${version#*:}"
  version="${version%-*}"
  version="${version%%+*}"
  echo "${version%.dfsg}"
}

# Installs those of the packages after $1 (the caller's name for messages)
# that are missing; nothing is asked of apt when all are there.
install_missing_packages() {
  local caller="$1"
  shift
  local missing=()
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  ((${#missing[@]} == 0)) && return 0
  echo "$caller: installing ${missing[*]}" >&2
  local sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
}

# Fetches one Debian source package at its pinned version into $2 through an
# apt configuration of our own (a deb-src line, state and cache directories
# under $3), leaving the system's sources as they are. Fails with a message
# naming the versions offered when the pinned one is gone.
fetch_source() {
  local package="$1" into="$2" apt_dir="$3"
  local version="${debian_versions[$package]:?no pinned version of $package}"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$into"
  if [[ ! -f "$apt_dir/sources.list" ]]; then
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    echo "deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main" \
      >"$apt_dir/sources.list"
  fi
  local options=(-o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
    -o "Dir::State=$apt_dir" -o "Dir::State::status=/var/lib/dpkg/status"
    -o "Dir::Cache=$apt_dir" -o "APT::Sandbox::User=root")
  if [[ ! -f "$apt_dir/updated" ]]; then
    apt-get "${options[@]}" update -qq
    touch "$apt_dir/updated"
  fi
  if ! (cd "$into" && apt-get "${options[@]}" source --download-only -qq "$package=$version" \
    2>"$apt_dir/fetch.log"); then
    local offered
    offered="$(apt-cache "${options[@]}" showsrc "$package" 2>/dev/null |
      sed -n 's/^Version: //p' | paste -sd ' ')"
    if [[ " $offered " == *" $version "* ]]; then
      cat "$apt_dir/fetch.log" >&2
      echo "fetching the source of $package $version failed" >&2
    else
      echo "Debian's bookworm no longer offers the source of $package $version" \
        "(it offers: ${offered:-nothing}). Set the version offered in debian_versions in" \
        "scripts/lib/debian-sources.sh; a new upstream version also names a new library" \
        "cache, which the next build fills." >&2
    fi
    return 1
  fi
}

# Unpacks the upstream tarball of a fetched source package into $2.
unpack_source() {
  local tarball
  tarball="$(ls "$1"/*.orig.tar.* | head -n 1)"
  mkdir -p "$2"
  tar -xf "$tarball" -C "$2" --strip-components=1
}
