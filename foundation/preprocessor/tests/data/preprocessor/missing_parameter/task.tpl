#define M a;b;@a
v = M(x;
