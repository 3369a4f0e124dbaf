# Sourced by the scripts that run the Windows build: sets up Wine with the
# Chinese code page in a private prefix and a persistent, warmed server.
#   start_wine PREFIX
# Afterwards $wine runs a Windows program; the server stops when the
# sourcing shell exits.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

start_wine() {
  # Under Wine the ANSI code page follows the locale: zh_CN gives 936 (GBK).
  if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
    local sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
      sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
  fi
  export LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEPREFIX="$1"
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # Persistent before the prefix is made, so that making it warms it: a cold
  # server costs seconds per program started.
  "$wineserver" -p < /dev/null > /dev/null 2>&1
  trap '"$wineserver" -k > /dev/null 2>&1 || true' EXIT
  "$wine" wineboot -i < /dev/null > /dev/null 2>&1
}
