/*
 * Only silences the inherited per-frame log; the label stays still while `watched` is null.
 */
#include "game/startup/LoadingPercentage2.hpp"

namespace sky {

LoadingPercentage2::LoadingPercentage2() { logsFill_ = false; }

}  // namespace sky
