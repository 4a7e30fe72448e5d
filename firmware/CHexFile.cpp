/*
 * Reads an Intel HEX file into code, data-memory and configuration images laid out for one chip.
 * Load clears the images, opens only a regular file and lets ReadRecords parse each line.
 * ReadRecords routes every type-00 record through PlaceData by its absolute address, with the
 * upper 16 bits taken from the latest type-04 record. Load then narrows the configuration image
 * for family 24, fixes its size, builds masks from the device's configuration words and cuts
 * entries to their width. Each failure is shown through the prompt and makes Load return false,
 * leaving whatever was read so far.
 */
#include "firmware/CHexFile.h"

#include "firmware/CUserPrompt.h"
#include "firmware/HexRecord.h"
#include "settings/RegularFile.h"

#include <algorithm>
#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <unistd.h>

namespace {
// The longest valid line: 255 data bytes.
constexpr size_t kMaxLineLength = 2 * 255 + 11;

// The text up to the next line feed, without it and without a carriage return just before it.
// Reading stops early on a line too long to be valid, which fails the line test anyway.
std::string ReadLine(std::FILE* file) {
    // Reading stops once the line holds kMaxLineLength + 2 characters.
    std::string line;
    int c = 0;
    while ((c = std::getc(file)) != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
        if (line.size() > kMaxLineLength + 1)
            break;
    }
    // The carriage return is dropped only when a line feed ended the line.
    if (c == '\n' && !line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// In these families a file byte address is twice the device address, which is why PlaceData scales
// device addresses by 2.
bool AddressesDoubled(int family) {
    return family == 14 || family == 24;
}

// Entries skipped over while growing are filled with FF.
void StoreGrowing(std::vector<uint32_t>& image, size_t index, uint32_t value) {
    if (image.size() <= index)
        image.resize(index + 1, 0xFF);
    image[index] = value;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Only a regular file opens: fopen would open a folder (read as an empty file), wait on a pipe until
// something writes to it, and read a device that may never end.
std::FILE* OpenForReading(const std::string& path) {
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return nullptr;
    std::FILE* file = fdopen(fd, "r");
    // After fdopen succeeds, the FILE owns the descriptor and fclose closes it; on failure, the
    // descriptor is closed here.
    if (file == nullptr)
        close(fd);
    return file;
}
} // namespace

CHexFile::CHexFile(CUserPrompt& prompt) : m_prompt(prompt) {}

bool CHexFile::Load(const std::string& path, const CPicDevice& device) {
    const std::unique_ptr<std::FILE, FileCloser> file(OpenForReading(path));
    // The images are cleared before the open test, so a failed open leaves them empty.
    m_Config.clear();
    m_Data.clear();
    m_Code.clear();
    m_Used.clear();
    if (!file) {
        m_prompt.ShowMessage("Could not open Hex file...");
        return false;
    }
    m_strFileName = path;
    if (!ReadRecords(file.get(), device))
        return false;

    // Narrowing must come before the resize, because the file holds four bytes per family-24
    // configuration word. For 24FJ64GB002, 16 file bytes pack into 8 entries and the resize then
    // keeps those 8.
    if (device.GetFamily() == 24)
        NarrowConfig();
    m_Config.resize(static_cast<size_t>(std::max(device.m_nConfigSize, 0)), 0xFF);
    BuildConfigMasks(device);
    Normalize(device);
    // Normalize sets the flag, so it is cleared afterwards: a freshly loaded file counts as
    // unmodified.
    m_bModified = false;
    return true;
}

bool CHexFile::ReadRecords(std::FILE* file, const CPicDevice& device) {
    // The upper address stays 0 until a type-04 record sets it.
    uint64_t upperAddress = 0;
    HexRecord record;
    for (;;) {
        // No end-of-file test: the empty read past the end fails the line test.
        switch (ParseHexLine(ReadLine(file), record)) {
        case HexLineResult::BadLine:
            m_prompt.ShowMessage("Failure in hex file...");
            return false;
        case HexLineResult::BadChecksum:
            // The computed and stored checksums go to stdout before the message is shown.
            std::printf("%2X %2X\n", record.computedChecksum, record.checksum);
            std::fflush(stdout);
            m_prompt.ShowMessage("Error in checksum...");
            return false;
        case HexLineResult::Ok:
            break;
        }
        switch (record.type) {
        case 0x00:
            PlaceData(record, upperAddress + record.address, device);
            break;
        // Lines after the end record are never read.
        case 0x01:
            return true;
        case 0x04:
            if (record.data.size() < 2) {
                m_prompt.ShowMessage("Failure in hex file...");
                return false;
            }
            // Example: data 00 01 gives an upper address of 10000.
            upperAddress = static_cast<uint64_t>(record.data[0] << 8 | record.data[1]) << 16;
            break;
        default: {
            char text[40];
            std::snprintf(text, sizeof text, "unknown record type: %d", record.type);
            m_prompt.ShowMessage(text);
            return false;
        }
        }
    }
}

// The regions are tested one by one; only the record's first address decides.
void CHexFile::PlaceData(const HexRecord& record, uint64_t address, const CPicDevice& device) {
    // The three region tests are independent, so one record may be stored in more than one image.
    const int family = device.GetFamily();
    const int64_t scale = AddressesDoubled(family) ? 2 : 1;
    const auto a = static_cast<int64_t>(address);

    // Example for 24FJ64GB002: ABF8 × 2 gives a base of 157F0, and 8 × 2 gives a length of 16 file
    // bytes.
    const int64_t configBase =
        static_cast<int64_t>(device.m_nConfigAddrAlt != 0 ? device.m_nConfigAddrAlt : device.m_nConfigAddr) *
        scale;
    const int64_t configLength = static_cast<int64_t>(device.m_nConfigSize) * (family == 24 ? 2 : 1);
    if (configBase <= a && a < configBase + configLength)
        PlaceConfig(record, static_cast<uint64_t>(a - configBase), configLength);

    const int64_t dataBase = static_cast<int64_t>(device.m_nDataAddr) * scale;
    const int64_t dataLength = static_cast<int64_t>(device.m_nDataSize) * scale;
    if (dataBase <= a && a < dataBase + dataLength)
        PlaceDataMemory(record, static_cast<uint64_t>(a - dataBase), dataLength, family);

    // The code region starts at 0 and is measured in unscaled file bytes.
    if (a < device.m_nCodeSize)
        PlaceCode(record, address, device.m_nCodeSize);
}

void CHexFile::PlaceConfig(const HexRecord& record, uint64_t offset, int64_t length) {
    // The test looks at the image's current size, not at the record's end. A record is refused
    // only once the image already holds length entries, and the refusal shows a message without
    // stopping the load.
    if (static_cast<int64_t>(m_Config.size()) >= length) {
        m_prompt.ShowMessage("Data in hex file outside config memory of PIC");
        return;
    }
    const size_t end = offset + record.data.size();
    if (m_Config.size() < end)
        m_Config.resize(end, 0xFF);
    for (size_t i = 0; i < record.data.size(); ++i)
        m_Config[offset + i] = record.data[i];
}

void CHexFile::PlaceDataMemory(const HexRecord& record, uint64_t offset, int64_t length, int family) {
    if (static_cast<int64_t>(m_Data.size()) >= length) {
        m_prompt.ShowMessage("Data in hex file outside data memory of PIC");
        return;
    }
    const size_t n = record.data.size();
    // In doubled families the image holds half the byte count; for example, offset 4 with 8 bytes
    // gives 6 entries.
    const size_t target = AddressesDoubled(family) ? (offset + n) / 2 : offset + n;
    if (m_Data.size() < target)
        m_Data.resize(target, 0xFF);
    switch (family) {
    case 8:
    case 16:
        for (size_t i = 0; i < n; ++i)
            m_Data[offset + i] = record.data[i];
        break;
    case 14: // the low byte of each two-byte word
        for (size_t i = 0; i < n; i += 2)
            StoreGrowing(m_Data, (offset + i) / 2, record.data[i]);
        break;
    case 24: // the two low bytes of each four-byte word; a short last group stores what it has
        for (size_t i = 0; i < n; i += 4) {
            // Example: offset 0 with 8 bytes stores bytes 0 and 1 at entries 0 and 1, and bytes 4
            // and 5 at entries 2 and 3.
            StoreGrowing(m_Data, (offset + i) / 2, record.data[i]);
            if (i + 1 < n)
                StoreGrowing(m_Data, (offset + i) / 2 + 1, record.data[i + 1]);
        }
        break;
    // Other families, including -1, store nothing but still grow the image to target.
    default:
        break;
    }
}

void CHexFile::PlaceCode(const HexRecord& record, uint64_t address, int64_t codeSize) {
    // This uses the same current-size test as PlaceConfig.
    if (static_cast<int64_t>(m_Code.size()) >= codeSize) {
        m_prompt.ShowMessage("Data in hex file outside code memory of PIC");
        return;
    }
    const size_t end = address + record.data.size();
    if (m_Code.size() < end) {
        m_Code.resize(end, 0xFF);
        // m_Used grows together with m_Code, so each code entry has a bit; bytes skipped over stay
        // false.
        m_Used.resize(end, false);
    }
    for (size_t i = 0; i < record.data.size(); ++i) {
        m_Code[address + i] = record.data[i];
        m_Used[address + i] = true;
    }
}

// Family 24 keeps the low and middle byte of each four-byte configuration word.
void CHexFile::NarrowConfig() {
    // Each write lands at or before the entry being read, so no unread entry is overwritten. For
    // example, offsets 0, 4, 8 and 12 fill entries 0 to 7.
    for (size_t off = 0; off < m_Config.size(); off += 4) {
        m_Config[off / 2] = m_Config[off];
        if (off + 1 < m_Config.size())
            m_Config[off / 2 + 1] = m_Config[off + 1];
    }
}

void CHexFile::BuildConfigMasks(const CPicDevice& device) {
    m_ConfigMask.assign(m_Config.size(), 0);
    if (m_ConfigMask.empty())
        return;
    const int family = device.GetFamily();
    // A wrong word count is only reported; the masks are still built.
    if (family == 14 && 2 * device.m_ConfigWords.size() != m_ConfigMask.size())
        m_prompt.ShowMessage("invalid number of config words for " + device.m_strName);

    // Words beyond the mask image's room are left out.
    const size_t count = m_ConfigMask.size();
    for (size_t k = 0; k < device.m_ConfigWords.size(); ++k) {
        const uint32_t mask = device.m_ConfigWords[k].GetMask();
        // Families 8 and 16 take one entry per word. Doubled families split the mask into a low
        // byte and a high byte, so 7FFF gives FF and 7F, and bits above 16 are dropped.
        if (family == 8 || family == 16) {
            if (k < count)
                m_ConfigMask[k] = mask;
        } else if (AddressesDoubled(family)) {
            if (2 * k < count)
                m_ConfigMask[2 * k] = mask & 0xFF;
            if (2 * k + 1 < count)
                m_ConfigMask[2 * k + 1] = (mask >> 8) & 0xFF;
        }
    }
}

void CHexFile::Normalize(const CPicDevice& device) {
    // Example: FF in an odd entry becomes 3F.
    if (device.GetFamily() == 14) {
        // The high byte of a 14-bit word holds six bits.
        for (auto* image : {&m_Code, &m_Config})
            for (size_t i = 0; i < image->size(); ++i)
                (*image)[i] &= (i % 2 == 1) ? 0x3F : 0xFF;
    } else {
        for (auto* image : {&m_Code, &m_Config})
            for (uint32_t& entry : *image)
                entry &= 0xFF;
    }
    for (uint32_t& entry : m_Data)
        entry &= 0xFF;
    m_bModified = true;
}
