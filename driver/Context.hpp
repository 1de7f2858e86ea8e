#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace sky {
class Entity;
}

namespace sky::driver {

// What a command can do while a script runs: step frames, find entities,
// print, and report a failed expectation or an error. A command that calls
// Fail or Error returns at once; the driver stops the script after it.
class Context {
public:
    Context(std::function<void()> frame, std::ostream& out);

    // One frame of the host's loop; false (with an error set) once the game has quit.
    bool Frame();
    bool Frames(int n);
    // Frames until this much game time (Time::time) has passed.
    bool GameSeconds(double seconds);
    // Frames until this much real time (the engine's clock) has passed.
    bool RealSeconds(double seconds);

    // The entity at a path from the scene root; otherwise an error that
    // names the path and its nearest existing parent, and nullptr.
    Entity* Resolve(std::string_view path);
    // The message Resolve gives for a path that does not exist.
    static std::string UnknownPathMessage(std::string_view path);

    std::ostream& out() { return out_; }

    // An expectation that did not hold: say what was seen.
    void Fail(std::string whatWasSeen);
    // The line cannot be carried out (unknown path, no store, the game quit).
    void Error(std::string message);

    bool failed() const { return failed_; }
    bool errored() const { return errored_; }
    const std::string& message() const { return message_; }
    int framesRun() const { return frames_; }

private:
    std::function<void()> frame_;
    std::ostream& out_;
    bool failed_ = false;
    bool errored_ = false;
    std::string message_;
    int frames_ = 0;
};

}  // namespace sky::driver
