/*
 * Turns script text into a list of resolved commands, then runs that list in order. RunFile loads
 * the bytes and hands them to RunText, which makes two passes: ParseLine finds each line's command
 * and checks its arguments, then the commands run against one shared Context. A parse error
 * returns before that Context is built. After each command the run pass looks for a stop request,
 * a failure and an error, in that order, and the first one found ends the script and picks the
 * exit code.
 */
#include "driver/Driver.hpp"

#include <fmt/format.h>

#include <cctype>
#include <exception>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "driver/Command.hpp"
#include "driver/Context.hpp"

namespace sky::driver {
namespace {

// One command line, ready to run. The number is 1-based and counts blank and comment lines too, so
// it matches an editor's; the text is the trimmed line, kept for echo and messages.
struct Line {
    int number = 0;
    std::string text;
    const Command* command = nullptr;
    Args args;
};

// The cast matters where char is signed: isspace is undefined for negative values, which non-ASCII
// bytes would give.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Also drops the carriage return that a CRLF script leaves at each line's end, since RunFile reads
// in binary. The result views the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Reads one word at `pos`: bare up to whitespace, or "quoted" with \" and \\.
std::optional<std::string> ReadWord(std::string_view s, std::size_t& pos, std::string& error) {
    std::string out;
    // Reads s[pos] unchecked, so callers must pass a position inside the text. A quote later in a
    // bare word is an ordinary character: ab"c stays as it is.
    if (s[pos] != '"') {
        while (pos < s.size() && !IsSpace(s[pos])) out += s[pos++];
        return out;
    }
    ++pos;
    while (pos < s.size() && s[pos] != '"') {
        // The backslash goes and the next character is kept whatever it is, so \n gives the letter
        // n, not a line break.
        if (s[pos] == '\\' && pos + 1 < s.size()) ++pos;
        out += s[pos++];
    }
    if (pos >= s.size()) {
        error = "a quoted argument has no closing quote";
        return std::nullopt;
    }
    ++pos;
    if (pos < s.size() && !IsSpace(s[pos])) {
        error = "a closing quote must be followed by a space";
        return std::nullopt;
    }
    return out;
}

std::string ListCommands() {
    std::string out;
    for (const Command* c : Commands()) {
        if (!out.empty()) out += ", ";
        out += c->name;
    }
    return out;
}

const char* KindName(Arg a) {
    switch (a) {
    case Arg::Int: return "a whole number";
    case Arg::Number: return "a number";
    default: return "a value";
    }
}

// Parses one non-blank, non-comment line; returns an error text or empty.
std::string ParseLine(std::string_view text, Line& line) {
    std::size_t pos = 0;
    std::string error;
    auto name = ReadWord(text, pos, error);
    if (!name) return error;
    line.command = FindCommand(*name);
    if (!line.command) return fmt::format("unknown command \"{}\" (commands: {})", *name, ListCommands());
    const Command& c = *line.command;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
        if (pos >= text.size()) {
            // Optional arguments may only be left off the end. With two optional words, as fly
            // has, a bare "fly" stops here at i = 0 with no values.
            if (i >= c.required) break;
            return fmt::format("missing argument {}; usage: {}", i + 1, c.usage);
        }
        if (c.args[i] == Arg::Text) {
            std::string_view rest = Trim(text.substr(pos));
            std::size_t p = 0;
            std::string quotedError;
            // A text that is one quoted word loses its quotes; anything else is taken as written.
            if (rest.front() == '"') {
                // For "a" "b" the word ends at p = 3 of 7, so the whole text keeps its quotes. A
                // failed read is not an error here either: an unclosed quote is taken literally.
                if (auto word = ReadWord(rest, p, quotedError); word && p == rest.size()) {
                    values.push_back(*word);
                    pos = text.size();
                    continue;
                }
            }
            values.emplace_back(rest);
            pos = text.size();
            continue;
        }
        auto word = ReadWord(text, pos, error);
        if (!word) return error;
        if (c.args[i] == Arg::Int) {
            int v;
            // The number is parsed only to validate it; the argument is stored as text.
            if (!ParseInt(*word, v))
                return fmt::format("argument {} must be {}, got \"{}\"; usage: {}", i + 1, KindName(c.args[i]), *word, c.usage);
        } else if (c.args[i] == Arg::Number) {
            double v;
            if (!ParseNumber(*word, v))
                return fmt::format("argument {} must be {}, got \"{}\"; usage: {}", i + 1, KindName(c.args[i]), *word, c.usage);
        }
        values.push_back(std::move(*word));
    }
    while (pos < text.size() && IsSpace(text[pos])) ++pos;
    if (pos < text.size()) return fmt::format("too many arguments; usage: {}", c.usage);
    line.args = Args(std::move(values));
    if (c.check) return c.check(line.args);
    return {};
}

}  // namespace

// Both streams are held by reference and must outlive the driver.
Driver::Driver(std::function<void()> frame, std::ostream& out, std::ostream& err)
    : frame_(std::move(frame)), out_(out), err_(err) {}

int Driver::RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err_ << fmt::format("{}: error: cannot read the script file\n", file.string());
        return kError;
    }
    std::stringstream text;
    // An empty file only sets the fail bit on this stream; str() still gives an empty script.
    text << in.rdbuf();
    return RunText(text.str(), file.string());
}

int Driver::RunText(std::string_view text, const std::string& fileName) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t start = 0;
    // After the last line start becomes size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        std::string_view t = Trim(raw);
        if (t.empty() || t.front() == '#') continue;
        Line line;
        line.number = number;
        line.text = std::string(t);
        if (std::string error = ParseLine(t, line); !error.empty()) {
            err_ << fmt::format("{}:{}: error: {}: {}\n", fileName, number, line.text, error);
            return kError;
        }
        lines.push_back(std::move(line));
    }

    Context ctx(frame_, out_);
    for (const Line& line : lines) {
        if (echo) out_ << "> " << line.text << '\n';
        try {
            line.command->run(ctx, line.args);
        } catch (const std::exception& e) {
            // Handing the exception to the context lets the checks below still run.
            ctx.Error(fmt::format("the command threw: {}", e.what()));
        }
        if (stopRequested && stopRequested()) {
            err_ << fmt::format("{}:{}: {}: stopped by a signal; the game saves and quits\n", fileName, line.number,
                                line.text);
            return kStopped;
        }
        if (ctx.failed()) {
            err_ << fmt::format("{}:{}: {}: {}\n", fileName, line.number, line.text, ctx.message());
            return kFailed;
        }
        if (ctx.errored()) {
            err_ << fmt::format("{}:{}: error: {}: {}\n", fileName, line.number, line.text, ctx.message());
            return kError;
        }
    }
    // Counts command lines only, so a script of comments passes with 0 commands.
    out_ << fmt::format("{}: {} commands, {} frames, every expectation met\n", fileName, lines.size(), ctx.framesRun());
    out_.flush();
    return kPassed;
}

std::string Driver::CommandHelp() {
    std::string out;
    for (const Command* c : Commands()) out += "  " + c->usage + "\n";
    return out;
}

}  // namespace sky::driver
