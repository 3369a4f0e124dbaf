#!/usr/bin/env bash
# The Windows program in Wine's own console, as an engineer sees it: tmux
# runs it in a UTF-8 terminal, types a Chinese folder and Ctrl-Z, and reads
# the screen. The banner, the prompt, the found path and "转换完成！" must
# show as Chinese characters, the folder must be converted, and Ctrl-Z then
# Enter must end the program.
#   wine_console_check.sh WINE EXE SAMPLE_FOLDER   (WINEPREFIX set up)
set -euo pipefail
wine="$1" exe="$2" sample="$3"
if ! command -v tmux > /dev/null; then
  echo "SKIPPED: no tmux (scripts/test.sh installs it)"
  exit 77
fi
scratch="$(mktemp -d)"
session="tendon-console-$$"
trap 'tmux kill-session -t "$session" 2> /dev/null || true; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/钢束项目"
cp "$sample/model.dbs" "$scratch/钢束项目/"
folder="Z:$(echo "$scratch/钢束项目" | tr / '\\')"
# The terminal would turn Ctrl-Z into a stop signal; a Windows console hands
# it to the program as a character.
tmux new-session -d -s "$session" -x 200 -y 30 \
  "stty susp undef; LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEPREFIX='$WINEPREFIX' '$wine' '$exe'; echo \"exit status \$?\"; sleep 60"
screen() { tmux capture-pane -p -t "$session"; }
wait_for() {
  for _ in $(seq 100); do
    if screen | grep -qF "$1"; then return 0; fi
    sleep 0.2
  done
  echo "not on the screen: $1"
  screen
  return 1
}
wait_for "请输入KORVANTE项目文件夹（按q退出):"
tmux send-keys -t "$session" -l "$folder"
tmux send-keys -t "$session" Enter
wait_for "转换完成！"
tmux send-keys -t "$session" C-z Enter
wait_for "exit status 0"
shown="$(screen)"
for text in "TALMOR3.x版本dbs文件钢束转KORVANTE钢束程序" "找到以下文件:" \
    "$(echo "$folder" | tr '\\' /)/model.dbs" "转换完成！"; do
  grep -qF "$text" <<< "$shown" || { echo "not on the screen: $text"; echo "$shown"; exit 1; }
done
test -s "$scratch/钢束项目/prestress.dat"
test -s "$scratch/钢束项目/砼智能化钢束脚本.txt"
# The inspector's JSON (UTF-8) on the console shows its characters, and the
# inspector started without arguments, as by a double-click, answers in the
# user's language.
inspector="$(dirname "$exe")/tendon-inspect.exe"
tmux kill-session -t "$session"
tmux new-session -d -s "$session" -x 200 -y 30 \
  "LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEPREFIX='$WINEPREFIX' '$wine' '$inspector' '$folder' --json; echo \"exit status \$?\";
   LC_ALL=zh_CN.UTF-8 WINEDEBUG=-all WINEPREFIX='$WINEPREFIX' '$wine' '$inspector' < /dev/null; echo \"second exit status \$?\"; sleep 60"
wait_for "second exit status 2"
shown="$(screen)"
for text in '"scriptName": "3-顶板束T1"' "exit status 0" "用法：tendon-inspect 文件夹" "退出状态" "按回车键关闭窗口"; do
  grep -qF "$text" <<< "$shown" || { echo "not on the screen: $text"; echo "$shown"; exit 1; }
done
echo "the console shows Chinese, takes a Chinese folder and ends at Ctrl-Z; the inspector's JSON shows its characters"
