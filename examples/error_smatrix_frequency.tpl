! A task with a deliberate error: the S-matrix is asked for at 12 GHz while
! the ports are driven at FREQ 10 GHz. The solver refuses the step with a
! message that names both frequencies.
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
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 40; 0;
#END_LINK

#OUTPUT
FILE error_smatrix_frequency;
SMATRIX error_smatrix_frequency; 12; 2; 3;
#END_OUTPUT
#END_STEP
#EOF
