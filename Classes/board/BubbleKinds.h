#pragma once

// Kind codes of the bubble table's kind column: what a bubble does beyond its colour.
constexpr int kPlainKind = 0;
constexpr int kAirKind = 1;        // shots pass through it
constexpr int kLightningKind = 2;  // clears its row
constexpr int kRockKind = 3;
constexpr int kBlackHoleKind = 4;  // swallows shots
constexpr int kCatKind = 5;
constexpr int kGemKind = 6;
