/*
 * Every set raises the flag and replaces the message outright, Clear restores flag 0 with
 * "Error:no", and CopyFrom takes both fields even from a clear holder.
 */
#include "foundation/errors/kor_lib_error.h"

#include <utility>

namespace kor {

void CKorLibError::SetError(const char* text) {
  flag_ = 1;
  message_ = text ? text : "";
}

void CKorLibError::SetErrorString(std::string text) {
  flag_ = 1;
  message_ = std::move(text);
}

void CKorLibError::Clear() {
  flag_ = 0;
  message_ = "Error:no";
}

void CKorLibError::CopyFrom(const CKorLibError& other) {
  if (this == &other) return;
  flag_ = other.flag_;
  message_ = other.message_;
}

void AppendBzMinusSuffix(std::string& name) {
  name += "_for_Bz_Mn";
}

void AppendBzPlusSuffix(std::string& name) {
  name += "_for_Bz_Pl";
}

}  // namespace kor
