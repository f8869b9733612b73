a = PI
#define PI@3
b = PI
#define ONE@1
#define TWO@ONE+ONE
t = TWO
#define EARLY@LATE
#define LATE@9
e = EARLY LATE
#define R@R+1
r = R
