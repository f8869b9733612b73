// The OpenCL implementation keeps allocations of its own until the process
// ends (compiler caches, device records); the leak checker of the asan
// build is told to leave them out. Leaks of our own code are still found.
extern "C" const char* __lsan_default_suppressions() {
  // The loader's records of a library loaded at run time are held from
  // thread-local storage, which the scan below leaves out.
  return "leak:libpocl\nleak:libOpenCL\nleak:libLLVM\nleak:libclang\nleak:_dl_map_object_deps\n"
         "leak:dl_open_worker\n";
}

// The leak checker's scan of the dynamic thread-local storage of the OpenCL
// implementation's libraries (loaded at run time) reads a range that is no
// memory and ends the process with a fatal error of its own; thread-local
// storage is left out of the scan (no pointer of ours lives only there).
extern "C" const char* __lsan_default_options() {
  return "use_tls=0";
}
