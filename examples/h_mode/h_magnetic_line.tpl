! H-mode: a uniform line 40 mm long between two MAGNETIC walls, fed and
! ended by MAGNETIC ports at 30 GHz. The field is uniform across the line:
! the S-matrix column of the left port (h_magnetic_line.s) shows |S21| = 1,
! |S11| close to 0 and the phase of 40 mm of line.
! Run: kor_vxh /Ar h_magnetic_line.tpl
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX 40;
Y_MIN 0;
Y_MAX 7;
DELTA 0.5;
TIME 0; 1;
FREQ 30;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X MAGNETIC; 2; 5; 0; 1; 1; 0;
END_B
BLOCK 2;
INPUT_X MAGNETIC; 2; 5; 0; 1; 0; 0;
END_B
BLOCK 3;
RECT_STAT MAGNETIC; -1; 41; -1; 1.5;
END_B
BLOCK 4;
RECT_STAT MAGNETIC; -1; 41; 5; 8;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 40; 0;
T 3; 0; 0;
T 4; 0; 0;
#END_LINK

#OUTPUT
FILE h_magnetic_line;
TOPOLOGY
SMATRIX h_magnetic_line; 30; 0.5; 1;
#END_OUTPUT
#END_STEP
#EOF
