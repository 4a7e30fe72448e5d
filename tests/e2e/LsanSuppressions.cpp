// Leaks that LeakSanitizer finds in libraries of the system, not in ours; the program under test
// gets the same list. On a real X server Qt loads libdbus, which leaves one allocation of its
// own unfreed at exit.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif
