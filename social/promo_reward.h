// The checks and the credit of a promotion reward (an install reward or a gift code): a reward is
// a whole number of gold, rubies or brushes between 1 and a cap per kind, and it is stored the
// moment it arrives, so the popup that announces it only has to be confirmed.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace social {

inline constexpr int kGoldRewardCap = 1000000;
inline constexpr int kRubyRewardCap = 1000;
inline constexpr int kBrushRewardCap = 100;

// The cap of a kind ("gold", "ruby", "brush"); 0 for any other kind.
int rewardCap(const std::string& kind);

// The amount of a reward of this kind: a JSON integer or a text of decimal digits, from 1 to the
// kind's cap. Anything else is logged and gives nothing.
std::optional<int> rewardAmount(const std::string& kind, const nlohmann::json& value);

// Adds the amount to the stored gold (save key "sg"), rubies ("ss") or brush count ("bc"; the
// brush timer is left alone) and refreshes the registered labels. False (nothing stored) for an
// unknown kind or an amount outside 1..cap.
bool creditReward(const std::string& kind, int amount);

}  // namespace social
