#include "shell/key_locks.h"

bool IsKeyLockOn(unsigned) {
  return false;
}
