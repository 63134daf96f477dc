#!/usr/bin/env bash
# Screenshots of the program under Xvfb: the login window and the main window
# after a login, over a fresh database with a few sample rows; and every
# window's faces (browse, add, search; the analyses' charts and lists) over
# small sample firms, taken by the build's lawyer-shots program.
#
#   scripts/screenshots.sh [login|main|windows|all] [build folder]
#
# PNGs go to $OUT (default: screenshots/ in the project). Needs xvfb-run; the
# login and main window also xdotool, imagemagick's import and the sqlcipher
# shell (for the sample rows).
set -euo pipefail
cd "$(dirname "$0")/.."

WHICH="${1:-all}"
BUILD="${2:-build}"
OUT="${OUT:-$PWD/screenshots}"
case "$WHICH" in login|main|windows|all) ;; *) echo "usage: $0 [login|main|windows|all] [build folder]" >&2; exit 2 ;; esac
command -v xvfb-run >/dev/null || { echo "missing: xvfb-run" >&2; exit 1; }
[ -x "$BUILD/lawyer" ] || { echo "no program in $BUILD (build it first)" >&2; exit 1; }
BUILD="$(cd "$BUILD" && pwd)"
mkdir -p "$OUT"

if [ "$WHICH" = windows ] || [ "$WHICH" = all ]; then
  [ -x "$BUILD/lawyer-shots" ] || { echo "no lawyer-shots in $BUILD (build it first)" >&2; exit 1; }
  LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD/lawyer-shots" "$OUT" >/dev/null
  [ "$WHICH" = windows ] && { ls -1 "$OUT"/*.png; exit 0; }
fi
for tool in xdotool import sqlcipher; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

HOME_DIR="$(mktemp -d)"
trap 'rm -rf "$HOME_DIR"' EXIT
"$BUILD/lawyer-initdb" "$HOME_DIR" >/dev/null

# Sample rows dated around today, so both reminder lists have content.
d() { date -d "$1 day" +%Y-%m-%d; }
n() { date -d "$1 day" +%Y%m%d; }
sqlcipher "$HOME_DIR/lawyer.mdb" >/dev/null <<SQL
PRAGMA key = 'vantu';
INSERT INTO 事务所名录 (姓名, 口令, 使用权限) VALUES ('李明', '1234', '律师');
INSERT INTO 客户通讯录 (客户名称, 顾问单位) VALUES ('远洋船务有限公司', 1), ('陈建国', 0);
INSERT INTO 受理案件 (委托人ID, 案由, 受理法院, 开庭日期, 开庭日期ymd, 主审法官, 合办律师, 承办人) VALUES
  (1, '海上货物运输合同纠纷', '临江海事法院', '$(d 3)', $(n 3), '王立', '李明', '管理员'),
  (2, '房屋买卖合同纠纷', '临江市青石区人民法院', '$(d 10)', $(n 10), '赵敏', '', '李明'),
  (1, '船舶碰撞损害责任纠纷', '临江海事法院', '$(d 21)', $(n 21), '孙浩', '管理员', '李明');
INSERT INTO 公务记事 (当事人ID, 公务标题, 日期, 时间, 地点, 完成, 日期ymd, 收入, 支出, 承办人) VALUES
  (1, '起草年度法律顾问报告', '$(d 2)', '09:30:00', '本所', 0, $(n 2), 0, 0, '管理员'),
  (2, '会见当事人核对证据', '$(d 5)', '14:00:00', '本所会议室', 0, $(n 5), 500, 120, '李明');
INSERT INTO 常年法律顾问 (当事人ID, 签约日期, 顾问期限, 应收顾问费, 承办人ID, 到期日ymd) VALUES
  (1, '$(d -355)', 12, 30000, 1, $(n 10));
SQL
# The remembered login, so Enter logs in.
printf '管理员' >"$HOME_DIR/strname.text"
printf '3927' >"$HOME_DIR/strcode.text"
printf '1' >"$HOME_DIR/strcheck.text"

cat >"$HOME_DIR/shoot.sh" <<'INNER'
#!/usr/bin/env bash
set -euo pipefail
wait_for() { # window title
  for _ in $(seq 1 100); do
    xdotool search --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "window '$1' did not appear" >&2; return 1
}
"$BUILD/lawyer" &
PID=$!
wait_for '管理系统--登录'
sleep 1
if [ "$WHICH" != main ]; then import -window root "$OUT/login.png"; fi
if [ "$WHICH" != login ]; then
  xdotool search --name '管理系统--登录' windowactivate --sync 2>/dev/null || true
  xdotool key Return
  wait_for '^Orvenda$'
  sleep 1.5
  import -window root "$OUT/main-startmessage.png"
  xdotool key Return   # closes the start message
  sleep 1
  import -window root "$OUT/main.png"
fi
kill "$PID" 2>/dev/null || true
INNER
chmod +x "$HOME_DIR/shoot.sh"

LAWYER_HOME="$HOME_DIR" BUILD="$BUILD" OUT="$OUT" WHICH="$WHICH" \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$HOME_DIR/shoot.sh"
ls -1 "$OUT"/*.png
