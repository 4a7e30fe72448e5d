// The settings file reader on arbitrary text: it must never touch memory outside the image,
// and whatever it accepts must write back and read again to the same text.
#include "settings/EEPROM_DATA_V1.h"
#include "settings/EEPROM_DATA_V2.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

template <typename Layout> void CheckReadAndRewrite(const std::string& text) {
    Layout settings;
    if (!settings.FromXml(text))
        return;
    const std::string written = settings.ToXml();
    Layout reread;
    if (!reread.FromXml(written) || reread.ToXml() != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckReadAndRewrite<EEPROM_DATA_V1>(text);
    CheckReadAndRewrite<EEPROM_DATA_V2>(text);
    return 0;
}
