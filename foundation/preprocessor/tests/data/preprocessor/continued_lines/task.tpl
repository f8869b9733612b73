#define SUM a;b;@a+ \\ rest of the body below
b
v = SUM(1; \\ second parameter below
2;
