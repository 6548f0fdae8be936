#include "play/random_selector.h"

#include <cstdlib>

void RandomSelector::setNumerator(int weight, int code) {
  entries_.push_back({weight, code});
}

int RandomSelector::getRandomCode() const {
  long r = lrand48();
  // A denominator of 0 or below has no draw to give (and would divide by zero).
  if (entries_.empty() || denominator <= 0) return -1;
  r %= denominator;
  long sum = 0;
  for (const MyNumerator& n : entries_) {
    sum += n.weight;
    if (r < sum) return n.code;
  }
  return -1;
}
