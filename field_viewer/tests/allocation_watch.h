#pragma once
// Watches the largest single allocation through operator new while armed,
// so that a test can show that a reader allocates nothing a hostile header
// asks for beyond the bytes its file holds.

#include <cstddef>

namespace allocation_watch {

// Starts watching from zero.
void Arm();
// Stops and returns the largest single allocation seen since Arm.
size_t Disarm();

}  // namespace allocation_watch
