// Qt and libjack are not built with ThreadSanitizer: Qt's own worker threads (fonts, the event
// dispatcher) and libjack's lock-free ring buffer synchronise in ways it cannot see, so its
// reports inside them are false. Only a ThreadSanitizer run asks for this function.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libQt6Core.so\n"
           "race:libQt6Gui.so\n"
           "race:libQt6Widgets.so\n"
           "race:libfontconfig.so\n"
           "race:jack_ringbuffer_\n";
}
