# What the scripts share of the Debian packages: those a build of the Linux
# program, its tests and its benchmarks needs (build_packages), and
# ensure_packages, which installs those named as arguments that are not
# installed yet.
build_packages=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev libexpat1-dev
                qt6-base-dev fonts-liberation)

ensure_packages() {
  local missing=() p sudo=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" </dev/null
}
