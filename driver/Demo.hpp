#pragma once
#include <functional>
#include <iosfwd>

namespace sky::driver {

// The headless demo: runs the loaded scene for a stretch of game time and
// prints what happened.
class Demo {
public:
    // `frame` runs one frame of the host's loop. Returns the exit status.
    static int Run(const std::function<void()>& frame, std::ostream& out, double gameSeconds = 5.0);
};

}  // namespace sky::driver
