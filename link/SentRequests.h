#pragma once

#include <cstdint>
#include <deque>
#include <vector>

// The output device sends a request from the caller's bytes without copying them, and may still
// be sending when a command gives up waiting. Requests are kept here until the device is done
// with them: the link drops them once the output device is closed.
class SentRequests {
public:
    // Keeps the bytes and answers where they stay valid until Release.
    const std::vector<std::uint8_t>& Keep(std::vector<std::uint8_t> request);
    void Release() { m_requests.clear(); }
    std::size_t Count() const { return m_requests.size(); }

private:
    std::deque<std::vector<std::uint8_t>> m_requests;
};
