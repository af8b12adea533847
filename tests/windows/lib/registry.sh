# Registry helpers of the wine checks (sourced after common.sh).

# reg_string KEY NAME -> the value's text, or "<none>" when it is missing.
reg_string() {
  local out
  out=$(wine reg query "$1" /v "$2" 2> /dev/null | tr -d '\r' |
    awk -v name="$2" '$1 == name { $1 = $2 = ""; sub(/^ +/, ""); print; found = 1 } END { if (!found) exit 1 }') ||
    { echo "<none>"; return; }
  echo "$out"
}
reg_set_string() { wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f > /dev/null; }
