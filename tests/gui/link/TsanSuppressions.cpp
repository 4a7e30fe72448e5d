// ThreadSanitizer's false reports caused by libraries that are not built with it. Only a
// ThreadSanitizer run asks for this function; the end-to-end tests hand the same list to the
// program they start.
//
// called_from_lib (Qt Core and Gui, and GLib under Qt's event dispatcher): the memory, copy and
// allocation calls that these libraries make themselves. Qt starts threads of its own (the pools
// that fill and convert images while a window paints, the file dialog's file information
// gatherer, each with a GLib main context) and hands them their work under futex-based locks and
// semaphores that ThreadSanitizer does not see, so every hand-over reads as a race between an
// allocation in one thread and a free or copy in another. Their own functions cannot be named
// instead: the distribution ships Qt without symbols for its internal functions and without frame
// pointers, so these reports show only `<null>` frames inside Qt, and ThreadSanitizer does not
// match suppressions against the stack that started a thread. Unlike a suppression of the whole
// library (`race:libQt6Core.so`), which dropped every report whose stack had a Qt frame anywhere,
// and so every race with code that runs from Qt's event loop, this keeps every access made by the
// program's own code checked, wherever it is called from: a race between a MIDI thread and the
// user-interface thread is still reported.
//
// jack_ringbuffer_: libjack's lock-free ring buffer (used by RtMidi's JACK ports) orders its
// reads and writes with memory barriers that ThreadSanitizer does not see.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libglib-2.0.so\n"
           "race:jack_ringbuffer_\n";
}
