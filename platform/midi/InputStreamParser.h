#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::midi {

// Where the parser hands what it has assembled; the input port keeps the buffers behind it.
class InputStreamSink {
public:
    virtual ~InputStreamSink() = default;
    // A short message, status in the low byte; `valid` false for an invalid one.
    virtual void shortMessage(std::uint32_t packed, bool valid) = 0;
    // Length of the buffer that the next SysEx bytes would go to; 0 when none is queued.
    virtual std::size_t frontBufferLength() = 0;
    // Returns the front buffer with `bytes`: a whole SysEx, or a piece of one that filled it
    // (`valid`), or what a SysEx cut short had filled (not `valid`).
    virtual void sysExPiece(std::vector<std::uint8_t> bytes, bool valid) = 0;
};

// Assembles one input port's MIDI 1.0 byte stream. A wire message (what a port hands over at once)
// is a chunk of that stream: a SysEx goes on across chunks, and some ports glue the events of
// several senders or a real-time byte into one chunk. Real-time bytes are handed on where they
// stand; any other status byte cuts a SysEx, and the data bytes that still come of a cut one are
// dropped up to its end, since a port that merges senders interleaves whole events.
class InputStreamParser {
public:
    explicit InputStreamParser(InputStreamSink& sink);

    // One chunk. The stream is followed either way; nothing is handed on unless `deliver`.
    void feed(std::span<const std::uint8_t> chunk, bool deliver);
    // Bytes were lost before the next chunk: a SysEx under way is cut, and data bytes that
    // follow without a status are dropped up to the next end of a SysEx.
    void lose();
    // The SysEx under way is dropped without a word (input reset, its buffer withdrawn) and
    // the rest of it skipped.
    void dropSysEx();
    bool collecting() const { return m_sysEx == SysEx::Collecting; }

private:
    enum class SysEx { None, Collecting, Dropping };

    void startSysEx(bool deliver);
    void collect(std::uint8_t byte);
    void endSysEx();
    void cutSysEx();
    void startShort(std::uint8_t status, bool deliver);
    void addToShort(std::uint8_t data, bool deliver);
    void endShortCut(bool deliver);
    void addOrphan(std::uint8_t data);
    void endOrphans(bool deliver);
    void endPending(bool deliver);

    InputStreamSink& m_sink;
    SysEx m_sysEx = SysEx::None;
    std::vector<std::uint8_t> m_piece; // what the front buffer will get
    std::size_t m_room = 0;            // that buffer's length; 0 until the next byte asks for one
    bool m_skipRest = false;           // a cut SysEx may still send data bytes, up to its end

    // Within one chunk only: ports hand over whole messages, so no status carries over.
    std::uint8_t m_running = 0;
    std::array<std::uint8_t, 3> m_short{};
    std::size_t m_shortHave = 0;
    std::size_t m_shortNeed = 0;
    std::array<std::uint8_t, 2> m_orphan{};
    std::size_t m_orphanHave = 0;
};

} // namespace platform::midi
