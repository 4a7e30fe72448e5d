/*
 * Repeats listen, send and receive until a reply passes TestReply against the request, and gives
 * up with 0 after REQUEST_ATTEMPTS tries.
 */
#include "link/RequestAttempts.h"

#include "link/ReplyAcceptance.h"

std::size_t ExchangeRequest(const std::uint8_t* request, std::uint8_t* reply,
                            const std::function<void()>& listen, const std::function<void()>& send,
                            const std::function<std::size_t(std::uint8_t*)>& receive) {
    for (int attempt = 0; attempt < REQUEST_ATTEMPTS; ++attempt) {
        listen();
        send();
        const std::size_t length = receive(reply);
        // A rejected reply, including one of length 0, just starts the next attempt.
        if (TestReply(request, reply, length) == ReplyVerdict::Accepted)
            return length;
    }
    return 0;
}
