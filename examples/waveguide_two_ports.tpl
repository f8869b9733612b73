! A short line 40 mm long and 20 mm wide, driven at 10 GHz from the left
! port, with a dielectric insert (permittivity 3) between 15 and 25 mm.
! The right port is matched and not driven: the S-matrix column of the
! left port (S11, S21) goes into waveguide_two_ports.s.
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
! The driven port: amplitude 1, phase 0, from 0 to 3 ns.
BLOCK 1;
INPUT_X ; 0; 20; 0; 3; 1; 0;
END_B
! The receiving port: amplitude 0.
BLOCK 2;
INPUT_X ; 0; 20; 0; 3; 0; 0;
END_B
! The insert, 10 mm long, over the whole width: RECT_STAT gives the
! permittivity minus one, so 2 is a permittivity of 3.
BLOCK 3;
RECT_STAT 2; 0; 10; 0; 20;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 40; 0;
T 3; 15; 0;
#END_LINK

#OUTPUT
FILE waveguide_two_ports;
FIELDS
TOPOLOGY
! Column at FREQ over the last nanosecond (the steady state).
SMATRIX waveguide_two_ports; 10; 2; 3;
#END_OUTPUT
#END_STEP
#EOF
