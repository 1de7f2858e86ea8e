#include "game/core/Store.hpp"

namespace sky {

// The buttons exist so the screen can be laid out and bound; selling coins
// is not part of the game.
void Store::Buy1() {}
void Store::Buy2() {}
void Store::Buy3() {}
void Store::Buy4() {}
void Store::Buy5() {}
void Store::Buy6() {}

}  // namespace sky
