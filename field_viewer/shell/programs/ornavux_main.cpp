// Ornavux: the field viewer program.

#include "field_viewer/shell/ornavux_shell.h"

int main(int argc, char** argv) {
  return kor::RunOrnavux(argc, argv);
}
