#pragma once

namespace res::about {

constexpr int IDD_ABOUTBOX = 100;

} // namespace res::about
