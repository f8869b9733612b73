/*
 * Refuses a user-unit factor that is not finite and above 0, but only in the S-matrix form with
 * the user X type chosen.
 */
#include "plot_framework/dialogs/logic/user_unit_check.h"

#include <cmath>

namespace kor {

std::string CheckUserUnit(const ViewportRecord& record, DialogForm form) {
  if (form != DialogForm::kSMatrix || record.xTypeIndex != kUserXTypeIndex) return {};
  if (std::isfinite(record.userUnit) && record.userUnit > 0) return {};
  return "The unit factor of the user unit must be a number greater than 0.";
}

}  // namespace kor
