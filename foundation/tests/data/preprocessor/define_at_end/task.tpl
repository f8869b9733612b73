a
#define 