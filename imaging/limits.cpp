/*
 * Hands every caller the same object, built on first use.
 */
#include "imaging/limits.h"

namespace vestrin {

CoreLimits& Limits() {
  static CoreLimits limits;
  return limits;
}

}  // namespace vestrin
