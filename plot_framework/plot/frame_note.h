#pragma once
// What the plot frame says when a shown graph draws nothing in it: the
// legend's note stands right of the plot, where a window of its default size
// cuts it off, so the frame itself, where the user looks at an empty plot,
// names each such graph and says why. The lines are laid out here, without
// a toolkit: widthOf measures a text as the frame draws it.

#include <functional>
#include <string>
#include <vector>

namespace kor {

// A shown graph that draws nothing: its name (the legend without its
// leading dash) and the words of its note ("outside the view; ...").
struct SilentGraph {
  std::string name;
  std::string note;
};

// The graph as the frame names it, from its legend and the note that ends
// it (kOutsideViewNote or kNoFiniteValueNote; "" for a graph drawn): no
// entry for a graph drawn.
bool SilentGraphOf(const std::string& legend, const char* legendNote, SilentGraph& graph);

using TextWidth = std::function<int(const std::string&)>;

// The frame's lines for graphs, each at most maxWidth wide where its words
// allow: graphs with the same note are named one after another (a long
// name wraps at its blanks; a word wider than a line is shortened in its
// middle) and their note follows in words that wrap but are never cut.
// Where the names take more than maxLines, a note's graphs are counted
// instead ("3 graphs"), first where several share it, then everywhere.
std::vector<std::string> FrameNoteLines(const std::vector<SilentGraph>& graphs,
                                        const TextWidth& widthOf, int maxWidth, int maxLines);

// text as lines of at most maxWidth, broken at its blanks; a word wider
// than a line stays whole on a line of its own unless shorten is set, when
// it loses characters from its middle to "...".
std::vector<std::string> WrapWords(const std::string& text, const TextWidth& widthOf, int maxWidth,
                                   bool shorten);

}  // namespace kor
