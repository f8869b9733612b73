! Every block kind in one step (mm, 10 GHz, grid 41 x 31): ports driven by
! an expression, by a signal file and by a time formula; dielectric, plasma,
! magnetised plasma and lossy rectangles; a METAL post and circle, a
! MAGNETIC wall, ABSORBER rectangle and triangle; a dielectric expression
! and a dielectric circle. Used to check that result files stay the same.
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX 40;
Y_MIN 0;
Y_MAX 30;
DELTA 1;
TIME 0; 0.5;
FREQ 10;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X ; 4; 26; 0.2; 0.5; 1; 0;
END_B
BLOCK 2;
INPUT_X MAGNETIC; 4; 26; 0.2; 0.5; [drive]; 0;
END_B
BLOCK 3;
INPUT_Y ; 4; 26; 0.2; 0.5; 0.5*(1+t*f); 0.5;
END_B
BLOCK 4;
RECT_STAT 2.5; 8; 14; 4; 12;
END_B
BLOCK 5;
RECT_STAT_N 1e17; 8; 14; 16; 24;
END_B
BLOCK 6;
RECT_STAT_N 2e17; 18; 26; 4; 12;
END_B
BLOCK 7;
RECT_STAT_B 0.3; 18; 26; 4; 12;
END_B
BLOCK 8;
RECT_STAT 1.5; 18; 26; 16; 24;
END_B
BLOCK 9;
RECT_STAT_S 0.02; 18; 26; 16; 24;
END_B
BLOCK 10;
RECT_STAT_Y 0.01; 18; 26; 16; 24;
END_B
BLOCK 11;
RECT_STAT METAL; 30; 31; 20; 31;
END_B
BLOCK 12;
CIRCLE_STAT METAL; 0; 2; 0; 6.28;
END_B
BLOCK 13;
RECT_STAT MAGNETIC; 0; 41; 0; 1;
END_B
BLOCK 14;
RECT_STAT ABSORBER; 36; 41; 0; 31;
END_B
BLOCK 15;
POLYGON_STAT ABSORBER;
L 28; 3;
L 34; 3;
L 34; 8;
END_B
BLOCK 16;
RECT_STAT 1+x*y*1e5; 2; 6; 14; 18;
END_B
BLOCK 17;
CIRCLE_STAT 3; 0; 2; 0; 3.14;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 40; 0;
T 3; 0; 30;
T 4; 0; 0;
T 5; 0; 0;
T 6; 0; 0;
T 7; 0; 0;
T 8; 0; 0;
T 9; 0; 0;
T 10; 0; 0;
T 11; 0; 0;
T 12; 30; 12;
T 13; 0; 0;
T 14; 0; 0;
T 15; 0; 0;
T 16; 0; 0;
T 17; 10; 27;
#END_LINK

#OUTPUT
FILE every_block;
FIELDS
TOPOLOGY
SMATRIX every_block; 10; 0.25; 0.5;
#END_OUTPUT
#END_STEP
#EOF
