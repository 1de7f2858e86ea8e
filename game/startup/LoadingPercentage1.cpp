/*
 * Points the inherited label at the shared handle's own address, so a load started later is
 * followed too.
 */
#include "game/startup/LoadingPercentage1.hpp"

#include "game/startup/TaptoContinue.hpp"

namespace sky {

LoadingPercentage1::LoadingPercentage1() {
    watched = &TaptoContinue::async1;
    logsFill_ = false;
}

}  // namespace sky
