#pragma once

#include "firmware/CONFIG_WORD.h"

#include <vector>

// Appends the four configuration words CW4, CW3, CW2 and CW1 of the 24FJ64GB002 in address order.
void AppendConfigWords24FJ64GB002(std::vector<CONFIG_WORD>& words);
