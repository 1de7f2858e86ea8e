#pragma once

namespace sky::driver::detail {

// Each command group registers itself here; the table calls them all once,
// on first use (a static library drops self-registering objects).
void RegisterCoreCommands();
void RegisterUiCommands();
void RegisterMediaCommands();
void RegisterAdCommands();
void RegisterFlightCommands();
void RegisterMenuCommands();

}  // namespace sky::driver::detail
