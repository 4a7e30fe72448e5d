# Sourced by scripts/run and scripts/test: installs the Debian packages the project needs.
zerb_packages_build=(cmake g++ ninja-build pkg-config qt6-base-dev qt6-base-dev-tools librtmidi-dev libjack-jackd2-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core)
zerb_packages_test=(jackd2 xvfb xauth openbox metacity clang libclang-rt-14-dev fonts-liberation2)

zerb_install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
