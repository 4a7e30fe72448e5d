#pragma once

#include <cstdint>
#include <vector>

namespace sim {

// The settings memory of a new box with the given firmware major version: the factory settings of
// its layout (version 2 from firmware 2 on, else version 1), with the switch messages built as the
// box sends them, so that the program reads them back without an unsaved change.
std::vector<std::uint8_t> FactorySettingsImage(std::uint8_t fwMajor);

} // namespace sim
