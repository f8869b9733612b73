#define R@1+R
v = R
