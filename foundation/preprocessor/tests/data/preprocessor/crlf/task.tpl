#define K a;@[a]
v = K(1;
#include sub\part.inc
end
