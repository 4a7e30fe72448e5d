// Reply acceptance and unpacking of every command on arbitrary replies. The reply lives in a
// buffer of exactly its length, so any read past what arrived is caught by AddressSanitizer.
#include "link/ReplyAcceptance.h"
#include "link/SysExReplies.h"
#include "link/SysExRequests.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first byte sets the request parameters and the remaining bytes are the reply, so inputs
    // under two bytes are skipped.
    const std::uint8_t parameter = data[0];
    const std::size_t length = size - 1;
    auto reply = std::make_unique<std::uint8_t[]>(length);
    std::copy(data + 1, data + size, reply.get());

    const std::array<std::uint8_t, 256> row{};
    const std::array<std::uint8_t, 32> block{};
    // Addresses cover 0 to 0x7F80 in steps of 0x80; the memory commands get multiples of 32 up to
    // 0xE0, and the analog read gets a channel from 0 to 3.
    const std::uint32_t address = parameter * 0x80u;
    const std::vector<std::vector<std::uint8_t>> requests = {
        MakeGetVersionRequest(),
        MakeReadFlashRequest(address),
        MakeWriteFlashRequest(address, row),
        MakeEraseFlashRequest(parameter, address),
        MakeVerifyOkRequest(),
        MakeReadAnalogRequest(parameter & 3),
        MakeReadMemoryRequest(parameter & 0xE0),
        MakeWriteMemoryRequest(parameter & 0xE0, block),
    };
    for (const auto& request : requests) {
        if (TestReply(request.data(), reply.get(), length) != ReplyVerdict::Accepted)
            continue;
        // The reply must echo byte 5 of the request.
        if (!IsCommandEcho(reply.get(), request[5]))
            continue;
        // Every decoder runs on each reply that passes, whichever request it matched, so each
        // decoder also meets replies shaped for other commands.
        BoxVersions versions;
        DecodeVersionReply(reply.get(), length, versions);
        std::array<std::uint8_t, 256> readRow{};
        DecodeReadFlashReply(reply.get(), length, address, readRow);
        std::uint16_t value = 0;
        DecodeReadAnalogReply(reply.get(), length, value);
        std::array<std::uint8_t, 32> readBlock{};
        DecodeReadMemoryReply(reply.get(), length, parameter & 0xE0, readBlock);
    }
    return 0;
}
