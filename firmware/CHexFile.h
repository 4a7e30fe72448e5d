#pragma once

#include "firmware/CPicDevice.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CUserPrompt;
struct HexRecord;

// An Intel HEX firmware file read into byte images laid out for one target chip.
// Accepts record types 00, 01 and 04 only; every failure is shown through the prompt.
class CHexFile {
public:
    explicit CHexFile(CUserPrompt& prompt);

    bool Load(const std::string& path, const CPicDevice& device);
    void BuildConfigMasks(const CPicDevice& device);
    void Normalize(const CPicDevice& device);

    std::string m_strFileName;
    bool m_bModified = false;
    std::vector<bool> m_Used; // one bit per m_Code entry: written by a data record
    std::vector<uint32_t> m_Code;
    std::vector<uint32_t> m_Data;
    std::vector<uint32_t> m_Config;
    std::vector<uint32_t> m_ConfigMask;

private:
    bool ReadRecords(std::FILE* file, const CPicDevice& device);
    void PlaceData(const HexRecord& record, uint64_t address, const CPicDevice& device);
    void PlaceConfig(const HexRecord& record, uint64_t offset, int64_t length);
    void PlaceDataMemory(const HexRecord& record, uint64_t offset, int64_t length, int family);
    void PlaceCode(const HexRecord& record, uint64_t address, int64_t codeSize);
    void NarrowConfig();

    CUserPrompt& m_prompt;
};
