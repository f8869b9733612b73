#pragma once
// The "Delete" button beside the S-matrix name of the export dialog: what
// is at the name goes after the user's yes, a link itself (the question
// names the link, never the file in another folder it leads to). A name
// that cannot be looked at or removed is told with its reason, never
// thrown.

#include <string>

namespace kor {

// What the button finds at the S-matrix name before it asks.
struct SMatrixAtName {
  bool present = false;  // something is there (any link counts): ask
  std::string failure;   // the message when the name cannot be looked at
};
SMatrixAtName LookAtSMatrixName(const std::string& name);

// Removes what is at name by the Delete button's row: empty when it went
// (or nothing is there), else "Can't delete the file <name>: <reason>".
std::string DeleteSMatrixFile(const std::string& name);

}  // namespace kor
