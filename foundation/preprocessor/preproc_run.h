#pragma once
// The state of one preprocessing call: its text store, the task folder that
// included names are relative to, and the message of the error that ended
// the run (empty while none). Each call owns one, so several documents may
// preprocess at once.

#include <string>
#include <vector>

#include "foundation/preprocessor/preproc_text.h"

namespace kor {

// The longest logical line that a pass reads at once.
inline constexpr size_t kPreprocLineMax = 500000;

struct PreprocRun {
  PreprocText text;
  std::string folder;
  std::string message;
  // Every file read: the task file, then the included ones.
  std::vector<std::string> filesRead;

  // SetPreprocMessage: the text of the error that ends the run.
  void SetPreprocMessage(std::string text) { message = std::move(text); }
};

}  // namespace kor
