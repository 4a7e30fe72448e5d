#include "link/MyReceiver.h"

#include "link/InvalidShortReport.h"
#include "link/ReceiveBuffer.h"
#include "midi/CLongMsg.h"

void MyReceiver::ReceiveMsg(const unsigned char* msg, std::uint32_t bytesRecorded, std::uint32_t) {
    midi::CLongMsg copy;
    copy.SetMsg(msg, bytesRecorded);
    const unsigned char* bytes = copy.GetMsg();
    std::lock_guard guard(g_rxBusy);
    g_rxBuffer.assign(bytes, bytes + copy.GetLength());
}

void MyReceiver::ReceiveMsg(std::uint32_t, std::uint32_t) {}

void MyReceiver::OnError(const unsigned char*, std::uint32_t, std::uint32_t) {}

void MyReceiver::OnError(std::uint32_t, std::uint32_t) {
    ReportInvalidShortMessage();
}
