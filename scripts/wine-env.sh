# Sourced by the scripts that run the Windows build: sets up Wine with the
# Chinese code page in a private prefix and a persistent, warmed server.
#   start_wine PREFIX
# Afterwards $wine runs a Windows program; the server stops when the
# sourcing shell exits.
wine="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-run.sh"
wineserver=/usr/lib/wine/wineserver64

chinese_locale() {
  # Under Wine the ANSI code page follows the locale: zh_CN gives 936 (GBK).
  if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
    local sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
      sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
  fi
  export LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# A prefix kept between runs, made the first time (for running the program
# by hand).
use_wine_prefix() {
  chinese_locale
  export WINEPREFIX="$1"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "making a Wine prefix in $WINEPREFIX (once)..."
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot -i < /dev/null > /dev/null 2>&1
  fi
}

start_wine() {
  chinese_locale
  if ! setarch x86_64 -R true 2> /dev/null; then
    echo "warning: this system does not let Wine run with a fixed address layout;" \
      "a Windows program may now and then end at start with nothing written" >&2
  fi
  export WINEPREFIX="$1"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # Persistent before the prefix is made, so that making it warms it: a cold
  # server costs seconds per program started.
  "$wineserver" -p < /dev/null > /dev/null 2>&1
  trap '"$wineserver" -k > /dev/null 2>&1 || true' EXIT
  "$wine" wineboot -i < /dev/null > /dev/null 2>&1
  # A fresh prefix can still be finishing its setup when wineboot returns,
  # and the first program then fails: wait until one runs.
  local try
  for try in 1 2 3 4 5; do
    if "$wine" cmd.exe /c exit < /dev/null > /dev/null 2>&1; then return 0; fi
    sleep 1
  done
  echo "Wine does not start programs in $WINEPREFIX" >&2
  return 1
}
