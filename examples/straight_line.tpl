! A straight line 40 mm long and 20 mm wide between two ports, driven at
! 10 GHz from the left. Nothing in the line reflects: the S-matrix column
! of the left port (straight_line.s) shows |S21| close to 1 and a small S11.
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
! The driven port: amplitude 1, phase 0, from 0 to 2 ns.
BLOCK 1;
INPUT_X ; 0; 20; 0; 2; 1; 0;
END_B
! The receiving port: amplitude 0.
BLOCK 2;
INPUT_X ; 0; 20; 0; 2; 0; 0;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 40; 0;
#END_LINK

#OUTPUT
FILE straight_line;
FIELDS
TOPOLOGY
! The column at FREQ over the second nanosecond (the steady state).
SMATRIX straight_line; 10; 1; 2;
#END_OUTPUT
#END_STEP
#EOF
