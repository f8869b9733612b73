// Fontconfig keeps its configuration until the process ends; the sanitizer
// build would count that as a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
