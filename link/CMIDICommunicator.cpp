#include "link/CMIDICommunicator.h"

#include "link/CProgressDlg.h"
#include "link/MyReceiver.h"
#include "link/ReceiveBuffer.h"
#include "link/ReplyTiming.h"
#include "link/RequestAttempts.h"
#include "link/SysExProtocol.h"
#include "link/SysExReplies.h"
#include "link/SysExRequests.h"
#include "platform/ui/Application.h"
#include "platform/ui/OrderlyQuit.h"
#include "platform/ui/WindowUpkeep.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <exception>
#include <span>

namespace {

using ReplyBuffer = std::array<std::uint8_t, REPLY_BUFFER_SIZE>;

// The transfers' progress window over the main window, which it disables while it exists. It
// handles events while the transfer runs; a quit asked for meanwhile waits for the transfer's end.
class TransferWindow {
public:
    TransferWindow(const char* status, std::uint16_t length) {
        ui::Window* main = ui::mainWindow();
        m_dlg.Create(main ? main->widget() : nullptr);
        m_dlg.ShowWindow(true);
        m_dlg.SetStep(1);
        m_dlg.SetStatus(QString::fromLatin1(status));
        m_dlg.SetRange(0, length);
    }
    CProgressDlg& dlg() { return m_dlg; }

private:
    ui::UninterruptedWork m_work; // outlives the window
    CProgressDlg m_dlg;
};

// Waits for the box run on the GUI thread: its windows must keep answering the desktop, which
// otherwise offers to kill a program that does not answer within a few seconds.
void WaitKeepingWindowsAlive(unsigned ms) {
    ui::waitKeepingWindowsAlive(std::chrono::milliseconds(ms));
}

} // namespace

// Nothing may leave a destructor: a failure is swallowed once everything that can be closed is.
CMIDICommunicator::~CMIDICommunicator() {
    try {
        Close();
    } catch (...) {
    }
    // An input device that would not close still holds the receiver: one more try. If it stays
    // open, the receiver stays allocated, since the platform may still call it.
    if (m_pReceiver != nullptr) {
        try {
            m_inDevice.Close();
        } catch (...) {
        }
        if (m_inDevice.GetState() == midi::CMIDIInDevice::CLOSED)
            DeleteReceiver();
    }
}

int CMIDICommunicator::Open(std::uint32_t inDeviceId, std::uint32_t outDeviceId) {
    if (m_bOpen)
        Close();
    m_bOpen = 1;
    m_inDevice.Close();
    DeleteReceiver();
    m_pReceiver = new MyReceiver;
    m_inDevice.SetReceiver(*m_pReceiver);
    m_inDevice.Open(inDeviceId);
    m_outDevice.Open(outDeviceId);
    m_sentRequests.Release(); // the output device was closed by its Open
    return 1;
}

// A failure does not stop the close half-way: the output device is closed and its requests
// dropped all the same, then the first failure is passed on. The receiver goes only once the
// input device is closed, as the platform may call it until then; if that close failed, the next
// Open or the destructor frees it.
void CMIDICommunicator::Close() {
    if (!m_bOpen)
        return;
    m_bOpen = 0;
    std::exception_ptr failure;
    try {
        m_inDevice.Close();
    } catch (...) {
        failure = std::current_exception();
    }
    if (m_inDevice.GetState() == midi::CMIDIInDevice::CLOSED)
        DeleteReceiver();
    try {
        m_outDevice.Close();
        m_sentRequests.Release();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void CMIDICommunicator::DeleteReceiver() {
    delete m_pReceiver;
    m_pReceiver = nullptr;
}

void CMIDICommunicator::ListenForReply() {
    {
        std::lock_guard guard(g_rxBusy);
        g_rxBuffer.clear();
    }
    KeepListening();
}

void CMIDICommunicator::KeepListening() {
    for (std::size_t queued = m_inDevice.GetQueuedSysExBuffers(); queued < QUEUED_INPUT_BUFFERS; ++queued)
        m_inDevice.AddSysExBuffer();
    m_inDevice.StartRecording();
}

// What the receiver stores is a message that starts as a reply; everything else that comes in
// meanwhile only takes input buffers, which each test puts back.
std::uint16_t CMIDICommunicator::ReceiveReply(std::uint8_t* destination) {
    KeepListening();
    unsigned elapsed = 0;
    for (;;) {
        {
            std::lock_guard guard(g_rxBusy);
            if (!g_rxBuffer.empty())
                break;
        }
        PauseForReply(&WaitKeepingWindowsAlive);
        elapsed += std::max(g_replyTiming.pauseMs, 1u);
        // Recording stays on and the buffers queued: a late reply still lands in g_rxBuffer.
        if (elapsed >= g_replyTiming.limitMs)
            return 0;
        KeepListening();
    }

    // Stopping may bring further callbacks, so the lock is not held here.
    if (m_inDevice.GetState() == midi::CMIDIInDevice::RECORDING)
        m_inDevice.StopRecording();
    m_inDevice.ReleaseBuffers();

    std::lock_guard guard(g_rxBusy);
    // A message that does not fit is never copied; it fails like a reply that is too short.
    if (g_rxBuffer.size() > REPLY_BUFFER_SIZE)
        return 0;
    std::copy(g_rxBuffer.begin(), g_rxBuffer.end(), destination);
    return static_cast<std::uint16_t>(g_rxBuffer.size());
}

std::size_t CMIDICommunicator::Exchange(std::vector<std::uint8_t> request, std::uint8_t* reply) {
    const std::vector<std::uint8_t>& kept = m_sentRequests.Keep(std::move(request));
    return ExchangeRequest(
        kept.data(), reply, [this] { ListenForReply(); },
        [&] { m_outDevice.SendMsg(kept.data(), static_cast<std::uint32_t>(kept.size())); },
        [this](std::uint8_t* out) -> std::size_t { return ReceiveReply(out); });
}

int CMIDICommunicator::EchoCommand(std::vector<std::uint8_t> request) {
    const std::uint8_t command = request[SYSEX_CMD_POS];
    ReplyBuffer reply;
    const std::size_t length = Exchange(std::move(request), reply.data());
    return length != 0 && IsCommandEcho(reply.data(), command) ? 1 : 0;
}

int CMIDICommunicator::GetVersion(std::uint8_t& blMajor, std::uint8_t& blMinor, std::uint8_t& fwMajor,
                                  std::uint8_t& fwMinor) {
    ReplyBuffer reply;
    const std::size_t length = Exchange(MakeGetVersionRequest(), reply.data());
    BoxVersions versions;
    if (length == 0 || !IsCommandEcho(reply.data(), CMD_GET_VERSION) ||
        !DecodeVersionReply(reply.data(), length, versions))
        return 0;
    blMajor = versions.blMajor;
    blMinor = versions.blMinor;
    fwMajor = versions.fwMajor;
    fwMinor = versions.fwMinor;
    return 1;
}

int CMIDICommunicator::ReadAnalog(std::uint8_t channel, std::uint16_t& value) {
    ReplyBuffer reply;
    const std::size_t length = Exchange(MakeReadAnalogRequest(channel), reply.data());
    std::uint16_t reading = 0;
    if (length == 0 || !IsCommandEcho(reply.data(), CMD_READ_ANALOG) ||
        !DecodeReadAnalogReply(reply.data(), length, reading))
        return 0;
    value = reading;
    return 1;
}

int CMIDICommunicator::ReadFlashRow(std::uint32_t address, std::uint8_t* row) {
    ReplyBuffer reply;
    const std::size_t length = Exchange(MakeReadFlashRequest(address), reply.data());
    std::array<std::uint8_t, FLASH_ROW_SIZE> data;
    if (length == 0 || !IsCommandEcho(reply.data(), CMD_READ_FLASH) ||
        !DecodeReadFlashReply(reply.data(), length, address, data))
        return 0;
    std::copy(data.begin(), data.end(), row);
    return 1;
}

int CMIDICommunicator::WriteFlashRow(std::uint32_t address, const std::uint8_t* row) {
    return EchoCommand(
        MakeWriteFlashRequest(address, std::span<const std::uint8_t, FLASH_ROW_SIZE>(row, FLASH_ROW_SIZE)));
}

int CMIDICommunicator::EraseFlash(std::uint8_t pages, std::uint32_t address) {
    return EchoCommand(MakeEraseFlashRequest(pages, address));
}

int CMIDICommunicator::ReadMemoryBlock(std::uint8_t offset, std::uint8_t* block) {
    ReplyBuffer reply;
    const std::size_t length = Exchange(MakeReadMemoryRequest(offset), reply.data());
    std::array<std::uint8_t, MEMORY_BLOCK_SIZE> data;
    if (length == 0 || !IsCommandEcho(reply.data(), CMD_READ_MEMORY) ||
        !DecodeReadMemoryReply(reply.data(), length, offset, data))
        return 0;
    std::copy(data.begin(), data.end(), block);
    return 1;
}

int CMIDICommunicator::WriteMemoryBlock(std::uint8_t offset, const std::uint8_t* block) {
    return EchoCommand(MakeWriteMemoryRequest(
        offset, std::span<const std::uint8_t, MEMORY_BLOCK_SIZE>(block, MEMORY_BLOCK_SIZE)));
}

int CMIDICommunicator::SendVerifyOK() {
    ReplyBuffer reply;
    const std::size_t length = Exchange(MakeVerifyOkRequest(), reply.data());
    // The bootloader may be too busy to answer; only a wrong answer counts against it.
    if (length == 0)
        return 1;
    return IsCommandEcho(reply.data(), CMD_VERIFY_OK) ? 1 : 0;
}

int CMIDICommunicator::ReadMemory(std::uint8_t* destination, std::uint16_t length) {
    TransferWindow window("Reading from ZERB-20 Memory...", length);
    std::array<std::uint8_t, MEMORY_BLOCK_SIZE> block{};
    for (std::size_t i = 0; i < length; ++i) {
        if (i % MEMORY_BLOCK_SIZE == 0 && !ReadMemoryBlock(static_cast<std::uint8_t>(i), block.data()))
            return 0;
        window.dlg().StepIt();
        destination[i] = block[i % MEMORY_BLOCK_SIZE];
    }
    return 1;
}

int CMIDICommunicator::WriteMemory(const std::uint8_t* source, std::uint16_t length, int* blocksConfirmed) {
    int confirmed = 0;
    int& count = blocksConfirmed ? *blocksConfirmed : confirmed;
    count = 0;
    TransferWindow window("Writing to ZERB-20 Memory...", length);
    std::array<std::uint8_t, MEMORY_BLOCK_SIZE> block{};
    std::size_t offset = 0;
    std::size_t k = 0;
    for (std::size_t i = 0; i < length; ++i) {
        block[k++] = source[i];
        if (k == MEMORY_BLOCK_SIZE) {
            if (!WriteMemoryBlock(static_cast<std::uint8_t>(offset), block.data()))
                return 0;
            ++count;
            offset += MEMORY_BLOCK_SIZE;
            block.fill(0);
            k = 0;
        }
        window.dlg().StepIt();
    }
    if (k > 0) {
        if (!WriteMemoryBlock(static_cast<std::uint8_t>(offset), block.data()))
            return 0;
        ++count;
        window.dlg().StepIt();
    }
    return 1;
}
