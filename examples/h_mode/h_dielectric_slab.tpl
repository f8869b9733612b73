! H-mode: a dielectric slab (relative permittivity 4, 4 mm thick) across a
! uniform line between two MAGNETIC walls, fed and ended by MAGNETIC ports.
! Step 1 drives it where the slab is a quarter wave thick (9.3553 GHz, the
! grid's own wave number in the slab): the slab reflects
! |S11| = (4 - 1)/(4 + 1) = 0.6 (h_slab_quarter.s). Step 2 drives it where
! it is half a wave thick (18.6317 GHz): it lets the wave through whole,
! |S11| close to 0 (h_slab_half.s).
! Run: kor_vxh /Ar h_dielectric_slab.tpl
#STEP
#PARM
LONG_UNIT mm;
TIME_UNIT ns;
FREQ_UNIT GHz;
X_MIN 0;
X_MAX 40;
Y_MIN 0;
Y_MAX 7;
DELTA 0.5;
TIME 0; 3;
FREQ 9.3553453;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X MAGNETIC; 2; 5; 0; 3; 1; 0;
END_B
BLOCK 2;
INPUT_X MAGNETIC; 2; 5; 0; 3; 0; 0;
END_B
BLOCK 3;
RECT_STAT MAGNETIC; -1; 41; -1; 1.5;
END_B
BLOCK 4;
RECT_STAT MAGNETIC; -1; 41; 5; 8;
END_B
BLOCK 5;
RECT_STAT 3; 18; 22; -1; 8;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 40; 0;
T 3; 0; 0;
T 4; 0; 0;
T 5; 0; 0;
#END_LINK

#OUTPUT
FILE h_slab_quarter;
SMATRIX h_slab_quarter; 9.3553453; 1.50354; 3;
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
Y_MAX 7;
DELTA 0.5;
TIME 0; 3;
FREQ 18.631659;
#END_PARM

#TOPOLOGY
BLOCK 1;
INPUT_X MAGNETIC; 2; 5; 0; 3; 1; 0;
END_B
BLOCK 2;
INPUT_X MAGNETIC; 2; 5; 0; 3; 0; 0;
END_B
BLOCK 3;
RECT_STAT MAGNETIC; -1; 41; -1; 1.5;
END_B
BLOCK 4;
RECT_STAT MAGNETIC; -1; 41; 5; 8;
END_B
BLOCK 5;
RECT_STAT 3; 18; 22; -1; 8;
END_B
#END_TOPOLOGY

#LINK_LIST
T 1; 0; 0;
T 2; 40; 0;
T 3; 0; 0;
T 4; 0; 0;
T 5; 0; 0;
#END_LINK

#OUTPUT
FILE h_slab_half;
SMATRIX h_slab_half; 18.631659; 1.49717; 3;
#END_OUTPUT
#END_STEP
#EOF
