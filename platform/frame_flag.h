#pragma once
// The frame flag of a field file: the hand-off between a solver that rewrites
// a frame and a viewer that shows it. The owner-execute permission bit stands
// for "shown": a solver renames a new frame in with the bit clear, the viewer
// sets it on the descriptor it read the frame from once every view has drawn
// it. Setting it through the descriptor (never by path) keeps a newer frame
// that was renamed in meanwhile marked new.

#include <string>

namespace platform {

enum class FrameFlag {
  kMissing,  // no such file (or it cannot be examined)
  kNew,      // the flag is clear: a frame the viewer has not taken yet
  kShown,    // the flag is set: the viewer has shown this frame
};

FrameFlag ReadFrameFlag(const std::string& path);
FrameFlag ReadFrameFlag(int fd);

// Sets the flag: the frame read from fd has been shown. False on failure.
// setNow, when given, tells whether the flag was clear before, so that a
// caller clears later only a flag it set itself.
bool MarkFrameShown(int fd, bool* setNow = nullptr);
// Clears the flag: the frame counts as new again. False on failure.
bool MarkFrameNew(int fd);
bool MarkFrameNew(const std::string& path);

}  // namespace platform
