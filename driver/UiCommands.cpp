// The interface commands (click, slider, expect-text, drag,
// expect-interactable) join here once engine/ui is there.
#include "driver/detail/Registration.hpp"

namespace sky::driver::detail {

void RegisterUiCommands() {}

}  // namespace sky::driver::detail
