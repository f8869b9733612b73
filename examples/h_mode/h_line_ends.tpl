! H-mode: a guide 20 mm wide (the grid's edges hold the field at 0), driven
! at 30 GHz in its lowest mode from a port on the left and ended on the
! right by, in turn, an ABSORBER (step 1, h_end_absorber.s), a METAL wall
! (step 2, h_end_metal.s) and a MAGNETIC wall (step 3, h_end_magnetic.s).
! The absorber takes the wave (|S11| small); the walls send it all back
! (|S11| close to 1).
! Run: kor_vxh /Ar h_line_ends.tpl
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX 40;
Y_MIN 0;
Y_MAX 20;
DELTA 0.5;
TIME 0; 1.5;
FREQ 30;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X ; 0; 20; 0; 1.5; 1; 0;
END_B
BLOCK 2;
RECT_STAT ABSORBER; 30; 41; -1; 21;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 0; 0;
#END_LINK

#OUTPUT
FILE h_end_absorber;
SMATRIX h_end_absorber; 30; 0.5; 1.5;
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
Y_MAX 20;
DELTA 0.5;
TIME 0; 1.5;
FREQ 30;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X ; 0; 20; 0; 1.5; 1; 0;
END_B
BLOCK 2;
RECT_STAT METAL; 30; 41; -1; 21;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 0; 0;
#END_LINK

#OUTPUT
FILE h_end_metal;
SMATRIX h_end_metal; 30; 0.5; 1.5;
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
Y_MAX 20;
DELTA 0.5;
TIME 0; 1.5;
FREQ 30;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X ; 0; 20; 0; 1.5; 1; 0;
END_B
BLOCK 2;
RECT_STAT MAGNETIC; 30; 41; -1; 21;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 0; 0;
#END_LINK

#OUTPUT
FILE h_end_magnetic;
SMATRIX h_end_magnetic; 30; 0.5; 1.5;
#END_OUTPUT
#END_STEP
#EOF
