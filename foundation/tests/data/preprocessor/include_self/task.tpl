#include self.inc
