#define M@#include body.inc
m = M
