#FREQ 10
! a ramp, then a triangle
0 0
0.05 1
0.1 -1
0.2 0.5
0.4 0
