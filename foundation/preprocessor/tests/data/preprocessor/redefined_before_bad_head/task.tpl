#define A@1
#define B@2
#define A@3
#define @x
