#pragma once
// The two programs whose plot views share the graph dialogs: KORLOBE plots
// directional patterns, KORPLOT S-matrix elements. Where their dialogs
// differ (columns, radio groups, control numbers), the form says which.

namespace kor {

enum class DialogForm { kPattern, kSMatrix };

}  // namespace kor
