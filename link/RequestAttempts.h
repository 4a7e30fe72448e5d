#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

inline constexpr int REQUEST_ATTEMPTS = 3;

// Sends the request and waits for its reply until one passes the acceptance tests, at most
// REQUEST_ATTEMPTS times. Each attempt listens before its request leaves, so that a reply that
// comes at once is not missed, then sends, then waits. Returns the accepted reply's length, or 0
// when no attempt got one.
std::size_t ExchangeRequest(const std::uint8_t* request, std::uint8_t* reply,
                            const std::function<void()>& listen, const std::function<void()>& send,
                            const std::function<std::size_t(std::uint8_t*)>& receive);
