/*
 * Keeps the one table of script commands and turns argument text into numbers. Registering,
 * finding and listing all go through Ready, which puts the built-in commands in on first use, so a
 * later registration under a built-in name replaces it.
 */
#include "driver/Command.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "driver/detail/Registration.hpp"

namespace sky::driver {
namespace {

// The transparent comparison lets FindCommand search by string_view without building a string. Map
// nodes stay put, so pointers to commands survive later registrations.
struct Table {
    std::map<std::string, Command, std::less<>> commands;
    bool builtinsDone = false;
};

Table& Raw() {
    static Table t;
    return t;
}

Table& Ready() {
    Table& t = Raw();
    if (!t.builtinsDone) {
        t.builtinsDone = true;  // before the calls: they register through this table
        detail::RegisterCoreCommands();
        detail::RegisterUiCommands();
        detail::RegisterMediaCommands();
        detail::RegisterAdCommands();
        detail::RegisterFlightCommands();
        detail::RegisterMenuCommands();
    }
    return t;
}

}  // namespace

int Args::Int(std::size_t i) const {
    int v = 0;
    ParseInt(values_.at(i), v);
    return v;
}

double Args::Number(std::size_t i) const {
    double v = 0;
    ParseNumber(values_.at(i), v);
    return v;
}

void Register(Command command) {
    // The default of required is the largest size_t, which is cut here to the number of arguments.
    if (command.required > command.args.size()) command.required = command.args.size();
    std::string name = command.name;
    Ready().commands[name] = std::move(command);
}

void Register(std::string name, std::vector<Arg> args, std::string usage,
              std::function<void(Context&, const Args&)> run) {
    Command c;
    c.name = std::move(name);
    c.args = std::move(args);
    c.usage = std::move(usage);
    c.run = std::move(run);
    Register(std::move(c));
}

const Command* FindCommand(std::string_view name) {
    auto& commands = Ready().commands;
    auto it = commands.find(name);
    return it == commands.end() ? nullptr : &it->second;
}

std::vector<const Command*> Commands() {
    std::vector<const Command*> out;
    for (auto& [name, c] : Ready().commands) out.push_back(&c);
    return out;
}

// from_chars takes no leading plus, so one is removed first. "12x" is refused because parsing
// stops early, yet out then holds 12: trust the result, not out.
bool ParseInt(std::string_view text, int& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// "inf" and "nan" do parse, so isfinite has to turn them away.
bool ParseNumber(std::string_view text, double& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace sky::driver
