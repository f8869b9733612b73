#pragma once
// The number formats of the signal file (".t"), one per column of a time
// step's line.

#include <string>

namespace kor::core {

// The user's number formats, each a printf format with exactly one
// conversion. Requires: validated (IsValidOutputFormat of the solver
// services; its setters only store valid ones): integer kinds take an int,
// real kinds a double.
struct SignalFileFormats {
  std::string stepNumber = "%9d";   // nT
  std::string time = "%15.7g";      // t in seconds
  std::string blockNumber = "%4d";  // port block number
  std::string incident = "%15.7g";  // incident value
  std::string outgoing = "%15.7g";  // outgoing value
};

}  // namespace kor::core
