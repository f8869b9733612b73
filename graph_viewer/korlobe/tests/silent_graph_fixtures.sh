# Files of the program tests on graphs that draw nothing in the view they
# come up in, sourced after scripts/program-test-harness.sh and
# print_reading.sh: a result beyond a zoom taken over from another list, and
# an S-matrix file of values that are not numbers.

# path signature graph: a list of one graph, automatic ranges, Y type 2
# (|S| in KORPLOT, the pattern in KORLOBE), no markers, the graph green, the
# grid blue.
write_list() {
  local path=$1 signature=$2 graph=$3
  printf '%s\r\n#PointDrawFlag 0; 1;\r\n#nYType 2\r\n#nAFlagX 1\r\n#nAFlagY 1\r\n' "$signature" >"$path"
  printf '#sDrawGridColor 16711680;\r\n%s\r\n%s\r\n' "$(slot_colors)" "$graph" >>"$path"
}
# path first-GHz step-GHz: a WavePort table (frequencies in Hz) of 41 rows
# from the first frequency, |S21| rising from 0.1 to 0.9.
write_table() {
  {
    printf 'Freq WavePort1):Mode(1) WavePort2):Mode(1)\r\nGHz mag deg\r\n'
    awk -v first="$2" -v step="$3" 'BEGIN {
      for (k = 0; k <= 40; k++)
        printf "%.17g 0.05 10 %.17g 0 %.17g 0 0.05 20\r\n", 1e9 * (first + step * k), 0.1 + 0.02 * k, 0.1 + 0.02 * k
    }'
  } >"$1"
}
# path count: an emitter file of count emitters half a wavelength apart
# along X at 1 GHz.
write_emitters() {
  {
    printf 'Frequence = 1 Ghz;\r\nN = %d;\r\n1.\r\n' "$2"
    local k
    for ((k = 1; k <= $2; k++)); do
      printf '%d   X = %d mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n' $k $((150 * k))
    done
  } >"$1"
}
# path: the S-matrix file (foundation/smatrix/smatrix_file_layout.h) of two
# inputs of one mode at 3, 3.5, ... 5 GHz, every element NaN + NaN i.
write_nan_smatrix() {
  python3 - "$1" <<'END'
import struct, sys
nan = float("nan")
def counted(text):
    return struct.pack("<h", len(text)) + text + b"\r\n"
frequencies = [3e9 + 0.5e9 * k for k in range(5)]
head = b"SMT\0" b"102\0" b"\r\n" + struct.pack("<h", 7) + b"\r\n"
head += counted(b"KOR SMatrix 1.02") + counted(b"another program".ljust(50))
# The port table of one entry (P = 0) and its two names.
head += struct.pack("<hh3d", 26, 0, 0, 0, 0) + b"\r\n" + counted(b"") + counted(b"")
count = len(frequencies)
index_at = len(head)
blocks = b""
for block in range(2):
    blocks += struct.pack("<hh", 12 * count + 2, count if block == 0 else 0)
    blocks += b"\0" * 12 * count + b"\r\n"
data = bytearray(head + blocks)
for j, hz in enumerate(frequencies):
    struct.pack_into("<di", data, index_at + 4 + 12 * j, hz, len(data))
    data += struct.pack("<dhhhh", hz, 2, 1, 1, 2) + b"\r\n"
    data += struct.pack("<8d", *[nan] * 8) + b"\r\n"
open(sys.argv[1], "wb").write(bytes(data))
END
}

# The profile of the folder holds the program's mirror of a zoomed list.
mirror_zoomed() {
  grep -q '#nAFlagX 0' "$1/config/KOR Zedud/$2.ini" 2>/dev/null
}
# name program folder list: the list zoomed by "+" in a run of its own that
# ends by File > Exit, so that the program's profile holds the zoomed keys
# the next list takes. A "+" lost while the window starts is pressed again:
# a second zoom leaves the next result as far outside. False, with the
# failure said, when the zoom did not reach the profile.
zoom_into_profile() {
  local name=$1 program=$2 run=$3 list=$4 pid attempt
  mkdir -p "$run/config"
  start "$program" "$run" "$list"
  pid=${pids[-1]}
  if ! until_true $long_wait has_document_window "$pid"; then
    fail "$name: no window for $list"
    return 1
  fi
  for ((attempt = 0; attempt < 5; attempt++)); do
    until_true $long_wait settled "$pid"
    keys_to "$(document_window "$pid")" plus
    until_true 30 mirror_zoomed "$run" "$(basename "$program")" && break
  done
  exit_by_menu "$pid" || fail "$name: File > Exit did not end the run on $list"
  mirror_zoomed "$run" "$(basename "$program")" && return 0
  fail "$name: the zoom of $list did not reach the profile"
  return 1
}
