#pragma once
// A note at the end of a key line of a list ("#nYType 2 ! as agreed")
// stays with its key when the program writes the key anew.

#include <string>
#include <vector>

namespace kor {

// keys (lines "#Key value" as the program writes them) with the note of the
// same key's line in previous (the list as last read or written) put back
// at their end.
std::vector<std::string> WithKeyComments(std::vector<std::string> keys,
                                         const std::vector<std::string>& previous);

}  // namespace kor
