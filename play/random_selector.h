// The weighted draw of the boss's attack codes.
#pragma once

#include <vector>

#include "platform/base/object.h"

struct MyNumerator {
  int weight = 0;
  int code = 0;
};

class RandomSelector : public pf::Object {
 public:
  // Set by the owner; a draw is taken modulo this, so weights summing below it leave room for
  // "no attack".
  int denominator = 0;

  void setNumerator(int weight, int code);
  // The code of the entry the draw falls in, or -1 for none. Always consumes one lrand48().
  int getRandomCode() const;

  const std::vector<MyNumerator>& entries() const { return entries_; }

 private:
  std::vector<MyNumerator> entries_;
};
