#pragma once
// Lines of graph-list documents: cleaning, and the words of a graph line.

#include <string>
#include <vector>

namespace kor {

// Cleans a line read from a list file, in place:
// - tabs, CR and LF count as blanks; blanks before the first other character
//   are dropped;
// - outside square brackets and double quotes a run of blanks becomes one
//   blank; inside them every blank is kept;
// - a '!' at the start empties the line; outside brackets and quotes a '!'
//   after a blank starts a comment, which is cut off;
// - one trailing blank is dropped.
// Quotes are honoured because names holding blanks are written quoted.
void CleanListLine(std::string& line);

// The key word of a key line ("#Xmax" of "#Xmax 10 ! note"), empty for a
// line that is no key line.
std::string ListLineKey(std::string line);

// The comment CleanListLine cuts off a line that is not a comment as a
// whole: from its '!' to the end, trailing blanks dropped; empty without one.
std::string InlineComment(const std::string& line);

// The words of a cleaned line: separated by blanks; a word that begins with
// '"' runs to the next '"' (or the end) and is one word without its quotes,
// blanks included.
std::vector<std::string> SplitListWords(const std::string& line);

// A name as one word of a list line: tabs and line ends are removed; a name
// that is empty, holds a blank or begins with '"', '#' or '!' is written in
// double quotes (any '"' in it dropped, as a quoted word cannot hold one).
std::string ListWord(std::string name);
// True when ListWord writes name so that the list reads it back unchanged:
// no quote, tab or line end in it.
bool ListWordKeeps(const std::string& name);
// The document error for a data file that a list cannot name.
std::string UnlistableNameError(const std::string& name);

}  // namespace kor
