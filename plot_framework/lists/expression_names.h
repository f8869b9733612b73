#pragma once
// The file names inside an expression graph's text ("{[a.s]-[b.s]}"): each
// outermost "[...]" holds one, brackets inside it belong to the name.

#include <functional>
#include <string>

namespace kor {

// text with every outermost bracketed name replaced by change(name); a text
// whose brackets do not pair stays as it is.
std::string MapBracketedNames(const std::string& text,
                              const std::function<std::string(const std::string&)>& change);

}  // namespace kor
