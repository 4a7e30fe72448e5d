// The Intel HEX loader on arbitrary files: no crash, no unbounded image, images that agree in size.
#include "firmware/CHexFile.h"
#include "firmware/CPicDevice.h"
#include "firmware/CUserPrompt.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class SilentPrompt : public CUserPrompt {
public:
    void ShowMessage(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

std::string g_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader prints configuration words on standard output; keep the fuzzer's log readable.
    if (!std::freopen("/dev/null", "w", stdout))
        std::abort();
    char name[] = "/tmp/zerb-fuzz-hex-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        std::abort();
    close(fd);
    g_path = name;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    CPicDevice device;
    device.Init24FJ64GB002();
    SilentPrompt prompt;
    CHexFile hex(prompt);
    if (hex.Load(g_path, device)) {
        if (hex.m_Used.size() != hex.m_Code.size())
            std::abort();
        // A firmware image never outgrows the chip, whatever addresses the file names.
        if (hex.m_Code.size() > static_cast<std::size_t>(device.m_nCodeSize) + 1)
            std::abort();
    }
    return 0;
}
