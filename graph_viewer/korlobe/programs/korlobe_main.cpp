// KORLOBE: the directional-pattern viewer program.

#include "graph_viewer/korlobe/korlobe_program.h"

int main(int argc, char** argv) {
  return kor::RunKorlobe(argc, argv);
}
