#define B@1
#define A@1
#define A@2
#define B@2
no use
