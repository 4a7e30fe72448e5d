/*
 * Copy construction, assignment and SetMsg all deep-copy the bytes, so each message frees only its
 * own buffer.
 */
#include "midi/CLongMsg.h"

#include "midi/CMIDIOutDevice.h"

#include <cstring>

namespace midi {

CLongMsg::CLongMsg(const CLongMsg& other) : CMIDIMsg() {
    SetMsg(other.m_pData, other.m_dwLength);
}

CLongMsg& CLongMsg::operator=(const CLongMsg& other) {
    if (this != &other)
        SetMsg(other.m_pData, other.m_dwLength);
    return *this;
}

CLongMsg::~CLongMsg() {
    delete[] m_pData;
}

void CLongMsg::SetMsg(const unsigned char* msg, std::uint32_t length) {
    // The new buffer is filled before the old one is freed, so setting a message from its own
    // bytes still works. A zero length leaves a null pointer.
    unsigned char* data = length > 0 ? new unsigned char[length] : nullptr;
    if (length > 0)
        std::memcpy(data, msg, length);
    delete[] m_pData;
    m_pData = data;
    m_dwLength = length;
}

void CLongMsg::SendMsg(CMIDIOutDevice& outDevice) {
    outDevice.SendMsg(m_pData, m_dwLength);
}

} // namespace midi
