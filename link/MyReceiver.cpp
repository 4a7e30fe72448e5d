#include "link/MyReceiver.h"

#include "link/InvalidShortReport.h"
#include "link/ReceiveBuffer.h"
#include "link/SysExFrame.h"
#include "midi/CLongMsg.h"

MyReceiver::MyReceiver() {
    PrepareInvalidShortReports();
}

// Only a message that starts as the box's replies do is kept. Another device's message, the
// link's own request coming back through a MIDI thru, or a piece of a long message is not the
// reply: it must neither end the wait nor replace a reply already in.
void MyReceiver::ReceiveMsg(const unsigned char* msg, std::uint32_t bytesRecorded, std::uint32_t) {
    if (!BeginsWithReplyFrame({msg, bytesRecorded}))
        return;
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
