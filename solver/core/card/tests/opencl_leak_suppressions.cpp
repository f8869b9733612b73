// The OpenCL implementation keeps allocations of its own until the process
// ends (compiler caches, device records); the leak checker of the asan
// build is told to leave them out. Leaks of our own code are still found.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libpocl\nleak:libOpenCL\nleak:libLLVM\nleak:libclang\n";
}
