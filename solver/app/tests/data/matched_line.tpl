! A uniform line 40 mm long and 20 mm wide between two matched ports,
! driven at 10 GHz from the left: nothing reflects, everything arrives.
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
TIME 0; 2;
FREQ 10;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X ; 0; 20; 0; 2; 1; 0;
END_B
BLOCK 2;
INPUT_X ; 0; 20; 0; 2; 0; 0;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 40; 0;
#END_LINK

#OUTPUT
FILE matched_line;
FIELDS
TOPOLOGY
SMATRIX matched_line; 10; 1; 2;
#END_OUTPUT
#END_STEP
#EOF
