// KORPLOT: the S-matrix characteristics viewer program.

#include "smatrix_viewer/shell/korplot_program.h"

int main(int argc, char** argv) {
  return kor::RunKorplot(argc, argv);
}
