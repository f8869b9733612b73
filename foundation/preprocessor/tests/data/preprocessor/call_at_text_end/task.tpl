#define M a;@a
v = M(x \\ c