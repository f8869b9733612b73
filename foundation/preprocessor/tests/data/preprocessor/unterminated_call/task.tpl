#define M a;@a
v = M(x
w
