// Choosing the quotation of the hour: a pair of the quotation table drawn at random.
#pragma once

#include "platform/random_source.h"

namespace rodev {

// Draws one value from `random` and returns the odd entry 1..199 of the pair it selects;
// every pair has the same chance.
float pick_quotation(RandomSource& random);

// The odd quotation entry that a draw r (0 <= r < 1) selects.
float quotation_entry_for(float r);

}  // namespace rodev
