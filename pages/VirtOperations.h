#pragma once

// The controller-number operations of the translations page. A list index is the operation's list
// code; newer firmware offers more entries at the end of the list.
namespace VirtOperations {

constexpr int kMaxCount = 9;

// Entry text of list code `code` (0 .. kMaxCount - 1).
const char* Name(int code);

// How many operations firmware `major`.`minor` offers: 6, 7, 8 or 9.
int CountFor(unsigned char major, unsigned char minor);

} // namespace VirtOperations
