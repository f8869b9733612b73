#STEP
#include sub\level1.inc
after
x = #include inline.inc
#include	./sub/crlf.inc   ! why
#EOF
