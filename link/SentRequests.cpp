/*
 * A deque: appending never moves earlier requests, so the returned references stay valid.
 */
#include "link/SentRequests.h"

const std::vector<std::uint8_t>& SentRequests::Keep(std::vector<std::uint8_t> request) {
    return m_requests.emplace_back(std::move(request));
}
