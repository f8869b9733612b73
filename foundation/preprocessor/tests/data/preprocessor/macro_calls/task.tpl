#define SQ x; @((x)*(x))
v = SQ(a+1;
w = SQ (b);
#define ADD a;b;@a+b
u = ADD(1;2;)
n = ADD((p;q);r;
#define PI@3.14
z = PI*2 PI2 xPI PI
#define F x;@x2+2x+x
q = F(7;
#define OP +;@a+b
r = OP(*;
#define P3 a;  b ;	c;   @c-b-a
s = P3(1;2;3;
#define TWICE k;k;@k/k
t = TWICE(1;2;
#define EMPTY@
e = [EMPTY]
