/*
 * Checks a promotion reward and adds it to the saved totals. Both steps look the kind up in the
 * same cap table, so a kind without a row is refused by the check and by the credit alike. The
 * credit tests the range again itself, so it does not depend on the other call having been made
 * first.
 */
#include "social/promo_reward.h"

#include <climits>

#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "platform/base/log.h"

namespace social {

namespace {

struct KindCap {
  const char* kind;
  int cap;
};

constexpr KindCap kCaps[] = {
    {"gold", kGoldRewardCap},
    {"ruby", kRubyRewardCap},
    {"brush", kBrushRewardCap},
};

// Never past INT_MAX, whatever the save already holds.
int addClamped(int stored, int amount) {
  // Summed in 64 bits because an int sum could overflow: 2147483000 stored plus 1000 gives
  // 2147484000, which becomes 2147483647.
  long long sum = static_cast<long long>(stored) + amount;
  return sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
}

}  // namespace

int rewardCap(const std::string& kind) {
  for (const KindCap& k : kCaps)
    if (kind == k.kind) return k.cap;
  return 0;
}

std::optional<int> rewardAmount(const std::string& kind, const nlohmann::json& value) {
  int cap = rewardCap(kind);
  long long v = -1;
  if (value.is_number_integer()) {
    v = value.get<long long>();
  } else if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    // At most nine digits, so stoll cannot go out of range; a sign, space or point leaves v at -1.
    if (!s.empty() && s.size() <= 9 && s.find_first_not_of("0123456789") == std::string::npos)
      v = std::stoll(s);
  }
  if (cap == 0 || v < 1 || v > cap) {
    pf::logText("reward skipped: kind \"" + kind + "\", value " + value.dump());
    return std::nullopt;
  }
  return static_cast<int>(v);
}

bool creditReward(const std::string& kind, int amount) {
  int cap = rewardCap(kind);
  if (cap == 0 || amount < 1 || amount > cap) return false;
  RaziDodeData* state = RaziDodeData::sharedInstance();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  if (kind == "gold") {
    state->setGold(addClamped(hub->getIntegerForKey(kDSH_Key_savedGold), amount));
  } else if (kind == "ruby") {
    state->setStar(addClamped(hub->getIntegerForKey(kDSH_Key_savedStar), amount));
  } else {
    // Only "brush" gets here, as rewardCap gave 0 for kinds outside the table.
    state->brushCount = addClamped(state->brushCount, amount);
    hub->setIntegerForKey(kDSH_Key_brushCount, state->brushCount);
  }
  return true;
}

}  // namespace social
