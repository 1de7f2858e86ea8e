#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace sky::driver {

// Runs automation scripts: one command per line, `#` starts a comment line,
// blank lines are skipped. The whole script is read and checked before the
// first command runs, so a typo on the last line costs no run time. Output:
// failures and errors as `FILE:LINE: ...` on the error stream, dumps and the
// closing summary on the output stream.
class Driver {
public:
    static constexpr int kPassed = 0;
    static constexpr int kFailed = 1;  // an expectation did not hold
    static constexpr int kError = 2;   // the script is malformed or cannot be carried out

    // `frame` runs one frame of the host's loop (advance the clock, Engine::Frame).
    Driver(std::function<void()> frame, std::ostream& out, std::ostream& err);

    int RunFile(const std::filesystem::path& file);
    int RunText(std::string_view text, const std::string& fileName);

    // Print each command before it runs.
    bool echo = false;
    // True once the program was asked to stop (a signal): the script ends at
    // the command it was in, with a line saying so and kStopped.
    std::function<bool()> stopRequested;
    static constexpr int kStopped = 3;

    // The usage line of every command, for --help.
    static std::string CommandHelp();

private:
    std::function<void()> frame_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace sky::driver
