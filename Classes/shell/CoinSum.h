#pragma once

#include <limits>

// A coin balance plus coins (either may be negative), held within int instead of overflowing:
// a host may report any amount.
inline int addCoins(int balance, int coins) {
    const long long sum = static_cast<long long>(balance) + coins;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
