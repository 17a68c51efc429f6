#pragma once
// Restores the process-wide core limits (and the GIF tolerance switch) at the
// end of a test that changes them.

#include "gif/gif_types.h"
#include "imaging/limits.h"

namespace vestrin::test {

class LimitsGuard {
 public:
  LimitsGuard() : saved_(Limits()), savedTolerance_(GIFLoadCorrupted) {}
  ~LimitsGuard() {
    Limits() = saved_;
    GIFLoadCorrupted = savedTolerance_;
  }
  LimitsGuard(const LimitsGuard&) = delete;
  LimitsGuard& operator=(const LimitsGuard&) = delete;

 private:
  CoreLimits saved_;
  bool savedTolerance_;
};

}  // namespace vestrin::test
