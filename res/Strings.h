#pragma once

#include <QString>

namespace res {

// The string table.
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDS_PLEASE_WAIT = 102;
constexpr int IDS_CONNECT_HINT = 103;

// The string of the given id; empty when the table has none.
QString LoadString(int id);

} // namespace res
