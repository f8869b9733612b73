a
#include sub\nope.inc  
