// Linked into test binaries that make GL contexts: Mesa keeps small allocations until exit, which
// LeakSanitizer would report on every run. ASAN_OPTIONS set in the environment still wins.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
