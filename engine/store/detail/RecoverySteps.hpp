#pragma once
// Internal to engine/store: a hook for tests that kill the game between the
// steps of a recovery, to show that each step leaves the save recoverable.

namespace sky::detail {

// Called after each durable step of a recovery, with the step's number
// (from 1, in the order they ran) and what it did.
using RecoveryStepHook = void (*)(int step, const char* what);
void SetRecoveryStepHook(RecoveryStepHook hook);

}  // namespace sky::detail
