/*
 * Stands in for the flash link in the update tests: erases, row writes and row reads act on a map
 * from image byte to value, where word address A covers image bytes from 2A up, and each call is
 * counted or logged for the tests to check. The public fields both script faults before a run and
 * record it afterwards. Row-numbered faults match the 1-based call counters, so a value of 0 never
 * fires.
 */
#pragma once

#include "firmware/CFlashLink.h"

#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

// A bootloader in memory: flash as image bytes, with scripted faults. Rows count from 1.
class FakeFlashLink : public CFlashLink {
public:
    bool EraseFlash(uint8_t pages, uint32_t address) override {
        erases.push_back({pages, address});
        // The erase is logged even when refused, and a refused erase leaves flash as it was.
        if (!eraseResult)
            return false;
        for (uint32_t i = 0; i < pages * 2048u; ++i)
            flash[address * 2 + i] = 0xFF;
        return true;
    }
    bool WriteFlashRow(uint32_t address, const uint8_t* row) override {
        ++rowsWritten;
        writeAddresses.push_back(address);
        if (throwAtWrite == rowsWritten)
            throw std::runtime_error("The device was removed.");
        if (failWrite == rowsWritten)
            return false;
        for (uint32_t i = 0; i < 256; ++i)
            flash[address * 2 + i] = row[i];
        return true;
    }
    bool ReadFlashRow(uint32_t address, uint8_t* row) override {
        ++rowsRead;
        if (failRead == rowsRead)
            return false;
        for (uint32_t i = 0; i < 256; ++i) {
            const auto it = flash.find(address * 2 + i);
            row[i] = it == flash.end() ? 0xFF : it->second;
        }
        // Corruptions change only the bytes handed back for that read, never the stored flash, so
        // the mismatch shows in the read-back alone.
        for (const Corruption& c : corruptions)
            if (c.row == rowsRead)
                row[c.position] = c.value;
        return true;
    }
    bool SendVerifyOK() override {
        ++verifyOks;
        if (throwAtVerify)
            throw std::runtime_error("Verify send failed.");
        return verifyResult;
    }
    void SendRestart() override { ++restarts; }

    struct Erase {
        uint8_t pages;
        uint32_t address;
    };
    struct Corruption {
        int row;
        size_t position;
        uint8_t value;
    };

    std::map<uint32_t, uint8_t> flash; // image byte -> value
    std::vector<Erase> erases;
    std::vector<uint32_t> writeAddresses;
    std::vector<Corruption> corruptions;
    int rowsWritten = 0;
    int rowsRead = 0;
    int verifyOks = 0;
    int restarts = 0;
    bool eraseResult = true;
    bool verifyResult = true;
    bool throwAtVerify = false;
    int failWrite = 0;
    int failRead = 0;
    int throwAtWrite = 0;
};
