# The 2048 x 2048 tasks of the benchmark scripts (sourced; needs $side):
# task_blocks and write_task.
# The blocks, links and outputs of a task (vacuum or line) lasting ns.
task_blocks() {  # task ns
  if [ "$1" = vacuum ]; then
    cat <<BLOCKS
BLOCK 1;
INPUT_X ; 0; $((side - 2)); 0; $2; 1; 0;
END_B
#END_TOPOLOGY
#LINK_LIST
T 1; 0; 0;
#END_LINK
#OUTPUT
FILE line;
BLOCKS
  else
    # The ports' ends lie on the walls' inner rows.
    cat <<BLOCKS
BLOCK 1;
INPUT_X MAGNETIC; 2; $((side - 4)); 0; $2; 1; 0;
END_B
BLOCK 2;
INPUT_X MAGNETIC; 2; $((side - 4)); 0; $2; 0; 0;
END_B
BLOCK 3;
RECT_STAT MAGNETIC; -1; $((side - 1)); -1; 1.5;
END_B
BLOCK 4;
RECT_STAT MAGNETIC; -1; $((side - 1)); $((side - 4)); $((side - 1));
END_B
#END_TOPOLOGY
#LINK_LIST
T 1; 0; 0;
T 2; $((side - 2)); 0;
T 3; 0; 0;
T 4; 0; 0;
#END_LINK
#OUTPUT
FILE line;
SMATRIX line; 10; 0; $2;
BLOCKS
  fi
}

# DELTA 1 mm gives dT = 2.358654336633344 ps; TIME in ns.
write_task() {  # task steps folder
  local ns
  ns=$(python3 -c "print($2 * 2.358654336633344e-3)")
  mkdir -p "$3"
  {
    cat <<PARM
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX $((side - 2));
Y_MIN 0;
Y_MAX $((side - 2));
DELTA 1;
TIME 0; $ns;
FREQ 10;
#END_PARM
#TOPOLOGY
PARM
    task_blocks "$1" "$ns"
    printf '#END_OUTPUT\n#END_STEP\n#EOF\n'
  } >"$3/line.tpl"
}

