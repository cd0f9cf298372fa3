# Sourced by the scripts of the top folder, with that folder current.

# Installs whatever is missing from the package list.
install_packages() {
  local missing=() package sudo=()
  if ! command -v dpkg-query >/dev/null; then
    echo "This is not Debian: install the counterparts of scripts/packages.txt yourself." >&2
    return
  fi
  for package in $(sed 's/#.*//' scripts/packages.txt); do
    dpkg-query -W -f '${Status}\n' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || sudo=(sudo)
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build PRESET [OPTION...]: configures the preset when that is still to do, and builds it.
build() {
  local preset=$1
  shift
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"
  cmake --build --preset "$preset" "$@"
}

# Runs a command on a screen of its own.
on_virtual_screen() {
  env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 1600x900x24 -noreset' "$@"
}

# retried_tests LOG: the tests that ctest's LOG shows failing and then passing, one a line. A failure is any
# result with three stars in it: "***Failed", "***Timeout", "***Exception: SegFault", and "Subprocess
# aborted***Exception:" for an abort, such as a failed library assertion.
retried_tests() {
  local test=' Test +#[0-9]+: ([^ ]+) \.*'
  comm -12 <(sed -nE "s/^.*$test[^*]*\*\*\*.*/\1/p" "$1" | sort -u) <(sed -nE "s/^.*$test +Passed .*/\1/p" "$1" | sort -u)
}
