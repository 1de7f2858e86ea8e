#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sky::driver {

class Context;

// How a command argument is read. Words may be quoted ("Play Button");
// Text takes the rest of the line as it stands.
enum class Arg { Word, Int, Number, Text };

// The arguments of one script line, checked against the command's kinds
// before the script starts, so Int and Number never fail here.
class Args {
public:
    Args() = default;
    explicit Args(std::vector<std::string> values) : values_(std::move(values)) {}
    std::size_t size() const { return values_.size(); }
    bool has(std::size_t i) const { return i < values_.size(); }
    const std::string& operator[](std::size_t i) const { return values_.at(i); }
    int Int(std::size_t i) const;
    double Number(std::size_t i) const;

private:
    std::vector<std::string> values_;
};

// One script command. `check` runs when the script is read and returns an
// error for a line that can never work (a bad key name, a bad type).
struct Command {
    std::string name;
    std::vector<Arg> args;
    std::size_t required = static_cast<std::size_t>(-1);  // default: all of them
    std::string usage;  // e.g. "frames N"
    std::function<void(Context&, const Args&)> run;
    std::function<std::string(const Args&)> check;
};

// The command table. Registering a name again replaces the command.
void Register(Command command);
void Register(std::string name, std::vector<Arg> args, std::string usage,
              std::function<void(Context&, const Args&)> run);
const Command* FindCommand(std::string_view name);
// Every command, sorted by name.
std::vector<const Command*> Commands();

// Number parsing shared by the commands: the whole text must be a number.
bool ParseInt(std::string_view text, int& out);
bool ParseNumber(std::string_view text, double& out);

}  // namespace sky::driver
