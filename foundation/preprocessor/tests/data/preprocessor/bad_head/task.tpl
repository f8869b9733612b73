#define A@1
#define B@2
#define C a b;@x
