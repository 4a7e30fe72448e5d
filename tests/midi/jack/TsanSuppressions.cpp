// libjack's lock-free ring buffer (used by RtMidi's JACK ports) orders its reads and writes
// with memory barriers that ThreadSanitizer does not see; its reports there are false.
// Only a ThreadSanitizer run asks for this function.
extern "C" const char* __tsan_default_suppressions() {
    return "race:jack_ringbuffer_\n";
}
