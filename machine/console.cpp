// Console services (local console stand-in until a host connection exists).
#include "machine/console.h"

#include <deque>

namespace machine {
namespace {
std::deque<KeyPress> local_keys;
int local_sounds = 0;
}  // namespace

void Sound(int, int) { ++local_sounds; }
int LocalSoundCount() { return local_sounds; }
void LocalQueueKey(KeyPress key) { local_keys.push_back(key); }
bool PollKey(KeyPress& key) {
  if (local_keys.empty()) return false;
  key = local_keys.front();
  local_keys.pop_front();
  return true;
}

}  // namespace machine
