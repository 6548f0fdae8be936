#include <cstdio>

int main() {
  std::puts("qvrun: nothing to run yet");
  return 0;
}
