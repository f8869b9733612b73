/*
 * Lays out the frame's text for silent graphs. SilentGraphOf cuts a legend into name and note, and
 * GroupByNote gathers graphs by note in order of first appearance. Layout turns the groups into
 * lines through WrapWords, which measures only with the caller's widthOf. FrameNoteLines runs
 * Layout with more and more counting until the lines fit.
 */
#include "plot_framework/plot/frame_note.h"

#include <algorithm>
#include <sstream>

namespace kor {

namespace {

constexpr const char* kShortened = "...";

// Where each UTF-8 character of text begins, and the end.
std::vector<size_t> CharacterStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

// word with characters taken from its middle until it fits maxWidth (or
// only the mark is left): its start and end, which tell the file, stay.
std::string ShortenInTheMiddle(const std::string& word, const TextWidth& widthOf, int maxWidth) {
  const std::vector<size_t> starts = CharacterStarts(word);
  const size_t characters = starts.size() - 1;
  std::string shortened = kShortened;
  // kept runs from one below the character count down to 0, and the head gets the odd character.
  // For "abcdef", kept 5 gives head 3 and tail 2: "abc...ef". When nothing fits, the last try
  // leaves the bare mark, as an empty word does too.
  for (size_t kept = characters; kept-- > 0;) {
    const size_t head = (kept + 1) / 2;
    const size_t tail = kept - head;
    shortened = word.substr(0, starts[head]) + kShortened + word.substr(starts[characters - tail]);
    if (widthOf(shortened) <= maxWidth) break;
  }
  return shortened;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  // Any run of whitespace separates words, so blanks at the ends and doubled blanks vanish.
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

struct NoteGroup {
  std::string note;
  std::vector<std::string> names;
};

std::vector<NoteGroup> GroupByNote(const std::vector<SilentGraph>& graphs) {
  std::vector<NoteGroup> groups;
  for (const SilentGraph& graph : graphs) {
    NoteGroup* group = nullptr;
    // The linear search keeps one group per note, in the order the notes first appear.
    for (NoteGroup& g : groups)
      if (g.note == graph.note) group = &g;
    if (group == nullptr) group = &groups.emplace_back(NoteGroup{graph.note, {}});
    group->names.push_back(graph.name);
  }
  return groups;
}

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

// Groups of more than countFrom graphs are counted, the others named.
std::vector<std::string> Layout(const std::vector<NoteGroup>& groups, size_t countFrom,
                                const TextWidth& widthOf, int maxWidth) {
  std::vector<std::string> lines;
  for (const NoteGroup& group : groups) {
    if (group.names.size() > countFrom) {
      const size_t n = group.names.size();
      // A group is counted only when it has more than countFrom names, so "1 graph" appears only
      // with countFrom 0.
      Append(lines, WrapWords(std::to_string(n) + (n == 1 ? " graph" : " graphs"), widthOf,
                              maxWidth, false));
    } else {
      for (const std::string& name : group.names)
        Append(lines, WrapWords(name, widthOf, maxWidth, true));
    }
    Append(lines, WrapWords(group.note, widthOf, maxWidth, false));
  }
  return lines;
}

}  // namespace

bool SilentGraphOf(const std::string& legend, const char* legendNote, SilentGraph& graph) {
  const std::string note = legendNote;
  if (note.empty()) return false;
  // The legend's own separators go: " - outside ..." reads "outside ...",
  // "- b.tab - 1 1 1 1 - outside ..." names "b.tab - 1 1 1 1".
  const size_t words = note.find_first_not_of(" -");
  // A note made only of blanks and dashes is kept as it is.
  graph.note = words == std::string::npos ? note : note.substr(words);
  std::string name = legend;
  // The legend loses the note only when it ends with exactly that note, leading separator
  // included; otherwise the whole legend is the name.
  if (name.size() >= note.size() && name.compare(name.size() - note.size(), note.size(), note) == 0)
    name.resize(name.size() - note.size());
  // One dash leads a legend: a file's own dashes stay.
  size_t first = name.find_first_not_of(' ');
  if (first != std::string::npos && name[first] == '-')
    first = name.find_first_not_of(' ', first + 1);
  const size_t last = name.find_last_not_of(' ');
  // A legend of blanks, or of a dash alone, gives an empty name.
  graph.name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
  return true;
}

std::vector<std::string> WrapWords(const std::string& text, const TextWidth& widthOf, int maxWidth,
                                   bool shorten) {
  std::vector<std::string> lines;
  std::string line;
  for (std::string word : Words(text)) {
    if (shorten && widthOf(word) > maxWidth) word = ShortenInTheMiddle(word, widthOf, maxWidth);
    const std::string longer = line.empty() ? word : line + " " + word;
    // An empty line takes any word, so no empty line is ever emitted.
    if (line.empty() || widthOf(longer) <= maxWidth) {
      line = longer;
      continue;
    }
    lines.push_back(line);
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> FrameNoteLines(const std::vector<SilentGraph>& graphs,
                                        const TextWidth& widthOf, int maxWidth, int maxLines) {
  const std::vector<NoteGroup> groups = GroupByNote(graphs);
  std::vector<std::string> lines;
  // Every graph named; then notes shared by several counted; then all.
  for (const size_t countFrom : {graphs.size(), size_t{1}, size_t{0}}) {
    lines = Layout(groups, countFrom, widthOf, maxWidth);
    // A negative maxLines counts as 0; when even the last layout is too long, it is returned
    // anyway.
    if (lines.size() <= static_cast<size_t>(std::max(maxLines, 0))) break;
  }
  return lines;
}

}  // namespace kor
