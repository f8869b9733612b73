! H-mode: every block kind the card takes, for the card-against-processor
! tests: a port driven by an expression on the left, a MAGNETIC port driven
! by a signal file on the right, a port on the top, a dielectric, a METAL
! post, a MAGNETIC wall along the bottom and an ABSORBER box in a corner;
! field frames and a frequency-domain window that opens and closes.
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
TIME 0; 0.3;
FREQ 30;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X ; 4; 16; 0; 0.3; 0.5*(1+t*f); 0;
END_B
BLOCK 2;
INPUT_X MAGNETIC; 4; 16; 0; 0.3; [gauss_pulse]; 0;
END_B
BLOCK 3;
INPUT_Y ; 2; 8; 0; 0.3; 1; 0;
END_B
BLOCK 4;
RECT_STAT 3; 8; 14; 4; 12;
END_B
BLOCK 5;
RECT_STAT METAL; 18; 19; 10; 21;
END_B
BLOCK 6;
RECT_STAT MAGNETIC; -1; 31; -1; 1;
END_B
BLOCK 7;
RECT_STAT ABSORBER; 24; 31; 14; 21;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 30; 0;
T 3; 0; 20;
T 4; 0; 0;
T 5; 0; 0;
T 6; 0; 0;
T 7; 0; 0;
#END_LINK

#OUTPUT
FILE h_card_blocks;
FIELDS
FIELD_DISTRIBUTION_M h_card_blocks; 30; 0.1; 0.25;
#END_OUTPUT
#END_STEP
#EOF
