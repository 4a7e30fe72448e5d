#include "platform/midi/InputStreamParser.h"


namespace platform::midi {

namespace {

constexpr std::uint8_t kSysExStart = 0xF0;
constexpr std::uint8_t kSysExEnd = 0xF7;
constexpr std::uint8_t kFirstRealTime = 0xF8;
constexpr std::size_t kMostShortData = 2;

bool isStatus(std::uint8_t byte) {
    return byte >= 0x80;
}

bool isChannelStatus(std::uint8_t byte) {
    return byte >= 0x80 && byte < 0xF0;
}

// Length of a whole short message from its status byte (F1 to F6 and the channel statuses).
std::size_t shortLength(std::uint8_t status) {
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0))
        return 3;
    if (status < 0xE0)
        return 2;
    if (status == 0xF1 || status == 0xF3)
        return 2;
    if (status == 0xF2)
        return 3;
    return 1;
}

// Status in the low byte, then up to two data bytes.
std::uint32_t pack(std::span<const std::uint8_t> bytes) {
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 3; ++i)
        packed |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    return packed;
}

} // namespace

InputStreamParser::InputStreamParser(InputStreamSink& sink) : m_sink(sink) {}

void InputStreamParser::feed(std::span<const std::uint8_t> chunk, bool deliver) {
    if (!deliver && m_sysEx == SysEx::Collecting)
        dropSysEx();
    m_running = 0;
    for (const std::uint8_t byte : chunk) {
        if (byte >= kFirstRealTime) {
            if (deliver)
                m_sink.shortMessage(byte, true);
        } else if (byte == kSysExStart) {
            endPending(deliver);
            cutSysEx();
            m_running = 0;
            startSysEx(deliver);
        } else if (byte == kSysExEnd) {
            // Data bytes that end with an F7 close a SysEx whose start this port never saw (it
            // was opened or started in its middle): no short message gone wrong.
            const bool unseenEnd = m_orphanHave > 0;
            m_orphanHave = 0;
            endPending(deliver);
            m_running = 0;
            if (m_sysEx != SysEx::None)
                endSysEx();
            else if (m_skipRest)
                m_skipRest = false;
            else if (!unseenEnd && deliver)
                m_sink.shortMessage(byte, false);
        } else if (isStatus(byte)) {
            endPending(deliver);
            // The data bytes right after a message that cut a SysEx are, on a port that merges
            // whole events, that SysEx's rest: the message leaves no running status.
            const bool cuts = m_sysEx != SysEx::None;
            cutSysEx();
            m_running = isChannelStatus(byte) && !cuts ? byte : 0;
            startShort(byte, deliver);
        } else if (m_sysEx == SysEx::Collecting) {
            collect(byte);
        } else if (m_sysEx == SysEx::Dropping) {
        } else if (m_shortHave > 0) {
            addToShort(byte, deliver);
        } else if (m_running != 0) {
            startShort(m_running, deliver);
            addToShort(byte, deliver);
        } else if (m_skipRest) {
        } else {
            addOrphan(byte);
        }
    }
    endPending(deliver);
}

void InputStreamParser::lose() {
    cutSysEx();
    m_skipRest = true;
}

void InputStreamParser::dropSysEx() {
    if (m_sysEx == SysEx::None)
        return;
    m_sysEx = SysEx::None;
    m_piece.clear();
    m_room = 0;
    m_skipRest = true;
}

void InputStreamParser::startSysEx(bool deliver) {
    m_sysEx = deliver ? SysEx::Collecting : SysEx::Dropping;
    m_piece.clear();
    m_room = 0;
    if (deliver)
        collect(kSysExStart);
}

// A buffer is asked for only when a byte needs one, so a piece that filled its buffer leaves
// nothing behind for a cut to return.
void InputStreamParser::collect(std::uint8_t byte) {
    if (m_room == 0) {
        m_room = m_sink.frontBufferLength();
        if (m_room == 0) {
            m_sysEx = SysEx::Dropping;
            return;
        }
        m_piece.reserve(m_room);
    }
    m_piece.push_back(byte);
    if (m_piece.size() == m_room) {
        m_sink.sysExPiece(std::move(m_piece), true);
        m_piece = {};
        m_room = 0;
    }
}

void InputStreamParser::endSysEx() {
    if (m_sysEx == SysEx::Collecting) {
        collect(kSysExEnd);
        if (m_sysEx == SysEx::Collecting && !m_piece.empty())
            m_sink.sysExPiece(std::move(m_piece), true);
    }
    m_sysEx = SysEx::None;
    m_piece = {};
    m_room = 0;
}

void InputStreamParser::cutSysEx() {
    if (m_sysEx == SysEx::None)
        return;
    if (m_sysEx == SysEx::Collecting && !m_piece.empty())
        m_sink.sysExPiece(std::move(m_piece), false);
    m_sysEx = SysEx::None;
    m_piece = {};
    m_room = 0;
    m_skipRest = true;
}

void InputStreamParser::startShort(std::uint8_t status, bool deliver) {
    m_short[0] = status;
    m_shortHave = 1;
    m_shortNeed = shortLength(status);
    if (m_shortNeed == 1) {
        if (deliver)
            m_sink.shortMessage(status, true);
        m_shortHave = 0;
    }
}

void InputStreamParser::addToShort(std::uint8_t data, bool deliver) {
    m_short[m_shortHave++] = data;
    if (m_shortHave < m_shortNeed)
        return;
    if (deliver)
        m_sink.shortMessage(pack(std::span(m_short).first(m_shortHave)), true);
    m_shortHave = 0;
}

void InputStreamParser::endShortCut(bool deliver) {
    if (m_shortHave == 0)
        return;
    if (deliver)
        m_sink.shortMessage(pack(std::span(m_short).first(m_shortHave)), false);
    m_shortHave = 0;
}

// More data bytes than any short message carries are a SysEx under way whose start this port
// never saw: dropped, as the rest of a cut one, up to its end.
void InputStreamParser::addOrphan(std::uint8_t data) {
    if (m_orphanHave == kMostShortData) {
        m_orphanHave = 0;
        m_skipRest = true;
        return;
    }
    m_orphan[m_orphanHave++] = data;
}

// Data bytes without a status make one invalid short message up to the next status byte.
void InputStreamParser::endOrphans(bool deliver) {
    if (m_orphanHave == 0)
        return;
    if (deliver)
        m_sink.shortMessage(pack(std::span(m_orphan).first(m_orphanHave)), false);
    m_orphanHave = 0;
}

void InputStreamParser::endPending(bool deliver) {
    endShortCut(deliver);
    endOrphans(deliver);
}

} // namespace platform::midi
