#pragma once
// Allocation and reporting hooks of the S-matrix file library. Blocks handed
// out by SmtAlloc live on the C heap; callers of the library (the readers of
// S-matrix files, the task-file preprocessor) give them back with SmtFree.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kor {

// Allocates size bytes (at least one) on the C heap. Null on failure, which
// is also offered to SmtReportError with code 1.
void* SmtAlloc(size_t size);

// Frees a block of SmtAlloc; a null block is ignored.
void SmtFree(void* block);

// Frees the block and clears the caller's pointer.
template <typename T>
void SmtFreeAndNull(T*& block) {
  SmtFree(block);
  block = nullptr;
}

// The library's error reporter: every failure is offered here with its code
// (1 allocation, 2300 record write, 2301 file read, 2305 open, 2306 signature,
// 2307 version, 2309 read cut short, 5104 frequency count). It does nothing.
int SmtReportError(int code, const char* fileName = nullptr);

// Trace hook, called with "Wrt.Scatt.Mt." when a file is written. Does nothing.
void SmtTrace(const char* text);

// Test hook: the allocation that comes after `successes` more successful ones
// fails (a negative value switches the hook off).
void SmtFailAllocationAfterForTest(int successes);

// Test hook: the bytes SmtAlloc has handed out since the process started.
uint64_t SmtBytesAllocatedForTest();

}  // namespace kor
