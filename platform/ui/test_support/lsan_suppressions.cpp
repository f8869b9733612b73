// Fontconfig keeps its configuration until the process ends, and the session
// bus library (reached on a real X server) keeps a buffer to the end; the
// sanitizer build would count either as a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
