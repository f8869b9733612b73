#pragma once
// CKorLibError: the error holder embedded in nearly every class of the
// solvers and the field viewer. Errors are texts, not exceptions: an
// operation that fails stores its message here, every later operation of the
// owner sees the flag and returns at once, and callers copy the holder of a
// part into their own so that the first error of a step reaches the document.

#include <string>

namespace kor {

class CKorLibError {
 public:
  CKorLibError() = default;
  virtual ~CKorLibError() = default;
  CKorLibError(const CKorLibError&) = default;
  CKorLibError& operator=(const CKorLibError&) = default;

  // Flag 1, message = text unchanged (percent signs stay). A null text
  // stores the empty message.
  void SetError(const char* text);
  void SetErrorString(std::string text);
  // Flag 0, message "Error:no".
  void Clear();
  int IsError() const { return flag_; }
  std::string GetText() const { return message_; }
  // Flag and message become other's, whether other is set or clear.
  void CopyFrom(const CKorLibError& other);

 private:
  std::string message_ = "Error:no";
  int flag_ = 0;
};

// Append "_for_Bz_Mn" / "_for_Bz_Pl" to a name.
void AppendBzMinusSuffix(std::string& name);
void AppendBzPlusSuffix(std::string& name);

}  // namespace kor
