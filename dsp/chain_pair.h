// Two chain states as one state of lane pairs and back: the left chain in the low lanes,
// the right chain in the high lanes.
#pragma once

#include <array>
#include <bit>

#include "dsp/chain.h"
#include "dsp/lane_pair.h"

inline constexpr std::size_t kChainValues = sizeof(ChainState) / sizeof(double);
static_assert(sizeof(ChainStateOf<LanePair>) == kChainValues * sizeof(LanePair), "the same values, lane by lane");

inline ChainStateOf<LanePair> packChains(const ChainState& left, const ChainState& right) {
    const auto l = std::bit_cast<std::array<double, kChainValues>>(left);
    const auto r = std::bit_cast<std::array<double, kChainValues>>(right);
    std::array<LanePair, kChainValues> both;
    for (std::size_t i = 0; i < kChainValues; ++i) both[i] = LanePair::of(l[i], r[i]);
    return std::bit_cast<ChainStateOf<LanePair>>(both);
}

inline void unpackChains(const ChainStateOf<LanePair>& both, ChainState& left, ChainState& right) {
    const auto b = std::bit_cast<std::array<LanePair, kChainValues>>(both);
    std::array<double, kChainValues> l, r;
    for (std::size_t i = 0; i < kChainValues; ++i) {
        l[i] = b[i].left();
        r[i] = b[i].right();
    }
    left = std::bit_cast<ChainState>(l);
    right = std::bit_cast<ChainState>(r);
}
