/*
 * Builds outgoing frames and sorts incoming messages by their first five bytes.
 */
#include "link/SysExFrame.h"

#include "link/SysExChecksum.h"
#include "link/SysExProtocol.h"

#include <algorithm>

std::vector<std::uint8_t> BuildSysExFrame(std::uint8_t marker, std::uint8_t command,
                                          std::span<const std::uint8_t> nibbles) {
    std::vector<std::uint8_t> frame(SYSEX_HEADER.begin(), SYSEX_HEADER.end());
    frame.reserve(nibbles.size() + SYSEX_FRAME_OVERHEAD);
    frame.push_back(marker);
    frame.push_back(command);
    frame.insert(frame.end(), nibbles.begin(), nibbles.end());
    // The checksum covers the command byte and every nibble, from position 5 to the end so far.
    frame.push_back(SysExChecksum(frame.data() + SYSEX_CMD_POS, frame.size() - SYSEX_CMD_POS));
    frame.push_back(SYSEX_END);
    return frame;
}

bool BeginsWithReplyFrame(std::span<const std::uint8_t> message) {
    // The size test comes first, so a message shorter than five bytes is never indexed.
    return message.size() > SYSEX_MARKER_POS &&
           std::equal(SYSEX_HEADER.begin(), SYSEX_HEADER.end(), message.begin()) &&
           message[SYSEX_MARKER_POS] == SYSEX_REPLY;
}
