#pragma once

#include "midi/CMIDIReceiver.h"

#include <cstdint>

// Stores each completed reply of the box in g_rxBuffer for the waiting command; other messages
// are not kept. Runs on the MIDI callback thread and never blocks it.
class MyReceiver : public midi::CMIDIReceiver {
public:
    // Made on the user-interface thread as the link opens.
    MyReceiver();
    ~MyReceiver() override = default;

    void ReceiveMsg(const unsigned char* msg, std::uint32_t bytesRecorded, std::uint32_t timeStamp) override;
    void ReceiveMsg(std::uint32_t msg, std::uint32_t timeStamp) override;
    void OnError(const unsigned char* msg, std::uint32_t bytesRecorded, std::uint32_t timeStamp) override;
    void OnError(std::uint32_t msg, std::uint32_t timeStamp) override;
};
