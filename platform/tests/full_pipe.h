#pragma once
// A pipe or socket whose reader takes nothing, as a stalled `| tee` or a
// stopped pager leaves it: filled to capacity before a program writes.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace kor::test {

// Fills the channel written through fd until a write would block, in whole
// pages and then byte by byte, so that not even a short line finds room;
// the bytes written ('.'). The flags of fd's description stay as they were.
inline size_t FillToCapacity(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  size_t total = 0;
  for (const size_t size : {size_t{4096}, size_t{1}}) {
    const std::string block(size, '.');
    for (ssize_t n; (n = write(fd, block.data(), block.size())) > 0;)
      total += static_cast<size_t>(n);
  }
  fcntl(fd, F_SETFL, flags);
  return total;
}

// Reads everything there is now; the bytes read.
inline std::string DrainNow(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  fcntl(fd, F_SETFL, flags);
  return text;
}

}  // namespace kor::test
