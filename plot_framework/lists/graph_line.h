#pragma once
// Graph lines of a list file: "TFileName GraphicsName DrawFlag Input1 Mod1
// Input2 Mod2" and its three shorter forms.

#include <optional>
#include <string>

namespace kor {

struct GraphNumbers {
  int Input1 = 1;
  int Mod1 = 1;
  int Input2 = 1;
  int Mod2 = 1;

  bool operator==(const GraphNumbers&) const = default;
};

struct GraphLine {
  std::string TFileName;     // data-file name or "{...}" expression
  std::string GraphicsName;  // legend text
  int DrawFlag = 1;
  GraphNumbers numbers;

  bool operator==(const GraphLine&) const = default;
};

// Reads a cleaned graph line. The first form that fills all its fields wins:
// name name flag n n n n; name name n n n n (visible); name n n n n (legend
// = name, visible); name (legend = name, visible, numbers 1). nullopt when
// the line gives not even one word. readWhole, when given, says whether the
// form read every word of the line (a legend holding a blank unquoted is
// read by the last form, the words behind the file name left out).
std::optional<GraphLine> ParseGraphLine(const std::string& cleanedLine, bool* readWhole = nullptr);

// The line as the list file carries it (no line end); names holding blanks
// are quoted.
std::string FormatGraphLine(const GraphLine& line);

// True for a "{...}" expression graph.
bool IsExpressionName(const std::string& name);

}  // namespace kor
