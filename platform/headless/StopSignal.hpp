#pragma once

namespace sky {

// SIGINT and SIGTERM as a request to save and quit, shared by every way of
// running the game: the loops poll `requested()` each frame. A second signal,
// for a game that does not stop, ends the program at once as the signal
// would have.
class StopSignal {
public:
    static void Install();
    static bool requested();
    // The signal that asked (0: none), for the conventional exit status.
    static int signal();
};

}  // namespace sky
