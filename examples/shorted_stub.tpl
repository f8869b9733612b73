! A line 40 mm long and 20 mm wide with a stub 20 mm wide and 20 mm long
! branching off its middle; the far end of the stub is the grid's edge, a
! short circuit. Two METAL blocks fill the box around the stub. The stub
! is as wide as the line, so the wave enters it (both are above their cut-off
! of 7.5 GHz) and the short sends part of it back to the driven port:
! compare S11 and S21 in shorted_stub.s with those of straight_line.tpl.
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX 40;
Y_MIN 0;
Y_MAX 40;
DELTA 0.5;
TIME 0; 3;
FREQ 10;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X ; 0; 20; 0; 3; 1; 0;
END_B
BLOCK 2;
INPUT_X ; 0; 20; 0; 3; 0; 0;
END_B
! Metal left and right of the stub, above the line.
BLOCK 3;
RECT_STAT METAL; 0; 10; 0; 20;
END_B
BLOCK 4;
RECT_STAT METAL; 0; 10; 0; 20;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 40; 0;
T 3; 0; 20;
T 4; 30; 20;
#END_LINK

#OUTPUT
FILE shorted_stub;
FIELDS
TOPOLOGY
SMATRIX shorted_stub; 10; 2; 3;
#END_OUTPUT
#END_STEP
#EOF
