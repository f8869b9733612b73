// KORPLOT: the S-matrix characteristics viewer program.

#include "smatrix_viewer/shell/korplot_shell.h"

int main(int argc, char** argv) {
  return kor::RunKorplot(argc, argv);
}
