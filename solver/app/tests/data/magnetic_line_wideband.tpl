! A uniform line 40 mm long between two MAGNETIC walls, fed and ended by
! MAGNETIC ports, driven by a Gaussian pulse on a 30 GHz carrier read from a
! port signal file. The field is uniform across the line, so every frequency
! propagates and each one reaches the far port whole, delayed by the line.
! Step 1 evaluates the tones that the signal file lists, step 2 the band the
! spectrum scan finds.
!
! Grid 81 x 15 nodes, DELTA 0.5 mm. The lower wall's top row is row 4
! (y = 2 mm), the upper wall's bottom row is row 10 (y = 5 mm); the ports
! span rows 4 to 10, so their ends lie on the walls.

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
TIME 0; 0.6;
FREQ 30;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X MAGNETIC; 2; 5; 0; 0.6; [gauss_pulse_tones]; 0;
END_B
BLOCK 2;
INPUT_X MAGNETIC; 2; 5; 0; 0.6; 0; 0;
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
FILE line_tones;
SMATRIX line_tones; 30;
#END_OUTPUT
#END_STEP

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
TIME 0; 0.6;
FREQ 30;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X MAGNETIC; 2; 5; 0; 0.6; [gauss_pulse]; 0;
END_B
BLOCK 2;
INPUT_X MAGNETIC; 2; 5; 0; 0.6; 0; 0;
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
FILE line_band;
TOPOLOGY
SMATRIX line_band; 30;
#END_OUTPUT
#END_STEP
#EOF
