#pragma once

#include "link/SentRequests.h"
#include "midi/CMIDIInDevice.h"
#include "midi/CMIDIOutDevice.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class MyReceiver;

// Input buffers kept queued while a reply is awaited. Every message that reaches the input, the
// box's or another device's, whole or a piece, takes one, and a message that finds none is lost.
// The wait tops them up at each of its tests, 75 ms apart; a MIDI cable carries 3,125 bytes a
// second, 235 in that time, so not even one-byte pieces can use up 256 between two tests. They
// all share the device layer's one data area: each costs no more than its header.
inline constexpr std::size_t QUEUED_INPUT_BUFFERS = 256;

// The program's one link to the box. Every operation runs on the user-interface thread and
// blocks it until the box has answered or the attempts are used up; commands answer 1 on
// success and 0 on failure. Device-layer exceptions pass through.
class CMIDICommunicator {
public:
    CMIDICommunicator() = default;
    ~CMIDICommunicator();
    CMIDICommunicator(const CMIDICommunicator&) = delete;
    CMIDICommunicator& operator=(const CMIDICommunicator&) = delete;

    int Open(std::uint32_t inDeviceId, std::uint32_t outDeviceId);
    void Close();

    // Gets ready for a reply before its request leaves, so that a reply that comes at once is
    // kept: empties the receive buffer, queues input buffers and starts recording.
    void ListenForReply();
    // Waits for the box's reply into a buffer of REPLY_BUFFER_SIZE bytes; answers its length, or
    // 0 when none arrived in time (or it would not fit).
    std::uint16_t ReceiveReply(std::uint8_t* destination);

    int GetVersion(std::uint8_t& blMajor, std::uint8_t& blMinor, std::uint8_t& fwMajor,
                   std::uint8_t& fwMinor);
    int ReadAnalog(std::uint8_t channel, std::uint16_t& value);
    int ReadFlashRow(std::uint32_t address, std::uint8_t* row);
    int WriteFlashRow(std::uint32_t address, const std::uint8_t* row);
    int EraseFlash(std::uint8_t pages, std::uint32_t address);
    int ReadMemoryBlock(std::uint8_t offset, std::uint8_t* block);
    int WriteMemoryBlock(std::uint8_t offset, const std::uint8_t* block);
    int SendVerifyOK();

    // A whole settings image in 32-byte blocks under the progress window. The write counts the
    // blocks the box has confirmed in *blocksConfirmed when given, so that a caller can tell how far
    // a failed write got, also one that a device-layer exception ended.
    int ReadMemory(std::uint8_t* destination, std::uint16_t length);
    int WriteMemory(const std::uint8_t* source, std::uint16_t length, int* blocksConfirmed = nullptr);

    midi::CMIDIInDevice m_inDevice;
    midi::CMIDIOutDevice m_outDevice;
    MyReceiver* m_pReceiver = nullptr;
    std::int32_t m_bOpen = 0;

private:
    // Attempts of one request; answers the accepted reply's length, or 0.
    std::size_t Exchange(std::vector<std::uint8_t> request, std::uint8_t* reply);
    // An accepted reply that carries nothing but the command's echo.
    int EchoCommand(std::vector<std::uint8_t> request);
    // Tops the queued input buffers up to QUEUED_INPUT_BUFFERS and records.
    void KeepListening();
    void DeleteReceiver();

    SentRequests m_sentRequests;
};

extern CMIDICommunicator g_communicator;
