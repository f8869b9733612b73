! A line 60 mm long between two ports with a dielectric insert, a metal
! post and an absorbing strip along the top: stepped in blocks of node
! passes it must write the files of one pass at a time.
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX 60;
Y_MIN 0;
Y_MAX 20;
DELTA 0.5;
TIME 0; 0.8;
FREQ 10;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X ; 0; 20; 0; 0.8; 1; 0;
END_B
BLOCK 2;
INPUT_X ; 0; 20; 0; 0.8; 0; 0;
END_B
BLOCK 3;
RECT_STAT 2; 0; 10; 0; 6;
END_B
BLOCK 4;
RECT_STAT METAL; 0; 2; 0; 1;
END_B
BLOCK 5;
RECT_STAT ABSORBER; 0; 50; 0; 1.5;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 60; 0;
T 3; 20; 2;
T 4; 40; 10;
T 5; 5; 18.5;
#END_LINK

#OUTPUT
FILE blocked_x;
FIELDS
SMATRIX blocked_x; 10; 0.4; 0.8;
#END_OUTPUT
#END_STEP
#EOF
