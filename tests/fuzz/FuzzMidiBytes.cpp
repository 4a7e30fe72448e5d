// The custom MIDI byte text: parsing stays inside the list's capacity, and the normal form that
// Verify shows is stable.
#include "dialogs/MidiBytesText.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const int capacity = 1 + data[0] % 24;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    constexpr std::uint8_t kGuard = 0xA5;
    std::array<std::uint8_t, 24 + 8> buffer;
    buffer.fill(kGuard);
    int count = -1;
    ParseMidiBytes(text, buffer.data(), capacity, count);
    if (count < 0 || count > capacity)
        std::abort();
    for (std::size_t i = static_cast<std::size_t>(capacity); i < buffer.size(); ++i)
        if (buffer[i] != kGuard)
            std::abort();

    // Verify shows the normal form; the normal form of the normal form must be itself, as long as
    // padding of interrupted messages does not push the text past the scratch buffer.
    std::string normal;
    FormatMidiBytes(normal, buffer.data(), count);
    std::array<std::uint8_t, 24> again{};
    int againCount = -1;
    ParseMidiBytes(normal, again.data(), static_cast<int>(again.size()), againCount);
    if (againCount < static_cast<int>(again.size())) {
        std::string normalAgain;
        FormatMidiBytes(normalAgain, again.data(), againCount);
        if (normalAgain != normal)
            std::abort();
    }
    return 0;
}
