! The H-mode task of the tests (kept apart from the X-mode tasks).
! A 30 mm x 20 mm box with a dielectric and a negative-permittivity
! region, calculated by the H-mode solver.
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX 30;
Y_MIN 0;
Y_MAX 20;
DELTA 0.5;
TIME 0; 1;
FREQ 10;
#END_PARM

#TOPOLOGY
BLOCK 1;
RECT_STAT 2; 0; 10; 0; 8;
END_B
BLOCK 2;
RECT_MOVE -0.5; 0; 4; 0; 4;
END_B
BLOCK 3;
RECT_STAT METAL; 0; 2; 0; 2;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 5; 5;
T 2; 20; 10;
T 3; 25; 2;
#END_LINK

#OUTPUT
FILE h_cavity;
FIELDS
TOPOLOGY
FIELD_DISTRIBUTION_M h_cavity; 10; 0; 0.5;
#END_OUTPUT
#END_STEP
#EOF
