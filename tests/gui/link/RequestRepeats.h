#pragma once

#include "tests/sim/LoopbackBox.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace linktest {

// Each request the box received, and how often it came (once the box has sent what it owes).
inline std::vector<std::size_t> TimesEachRequestCame(sim::LoopbackBox& box) {
    box.Drain();
    const auto requests = box.Box().Requests();
    std::vector<std::size_t> times;
    for (const auto& request : requests)
        times.push_back(static_cast<std::size_t>(std::count(requests.begin(), requests.end(), request)));
    return times;
}

} // namespace linktest
