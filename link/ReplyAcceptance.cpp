#include "link/ReplyAcceptance.h"

#include "link/SysExChecksum.h"
#include "link/SysExProtocol.h"

#include <algorithm>

ReplyVerdict TestReply(const std::uint8_t* request, const std::uint8_t* reply, std::size_t length) {
    if (length < SYSEX_MIN_REPLY)
        return ReplyVerdict::TooShort;
    if (!std::equal(request, request + SYSEX_HEADER.size(), reply))
        return ReplyVerdict::ForeignHeader;
    if (reply[SYSEX_MARKER_POS] != SYSEX_REPLY)
        return ReplyVerdict::NotAReply;
    // The end byte is not examined: the checksum sits just before the last byte, whatever that is.
    const std::size_t checksumPos = length - 2;
    if (SysExChecksum(reply + SYSEX_CMD_POS, checksumPos - SYSEX_CMD_POS) != reply[checksumPos])
        return ReplyVerdict::BadChecksum;
    return ReplyVerdict::Accepted;
}
