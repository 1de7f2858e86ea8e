// Menu controls: what a player does to the phone around the menus, such as
// changing the date and time the daily rewards read.
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ctime>

#include "driver/Command.hpp"
#include "driver/Context.hpp"
#include "driver/detail/Registration.hpp"
#include "engine/core/Log.hpp"
#include "engine/device/Device.hpp"

namespace sky::driver::detail {
namespace {

// Ten years either way covers every wait the calendar can have.
constexpr double kLongestMove = 10 * 366 * 86400.0;

std::string CheckMove(const Args& a) {
    const double seconds = a.Number(0);
    if (std::isfinite(seconds) && std::abs(seconds) <= kLongestMove) return {};
    return fmt::format("the clock moves at most ten years ({} s) either way, got {}", kLongestMove, a[0]);
}

}  // namespace

void RegisterMenuCommands() {
    Register({"set-clock", {Arg::Number}, 1,
              "set-clock SECONDS  (moves the local date and time by SECONDS, back when negative; it then runs on "
              "with the game's clock)",
              [](Context&, const Args& a) {
                  const auto moved = Device::Now() + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                         std::chrono::duration<double>(a.Number(0)));
                  Device::SetNow(moved, true);
                  const std::time_t shown = std::chrono::system_clock::to_time_t(moved);
                  std::tm local{};
                  localtime_r(&shown, &local);
                  char text[32];
                  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
                  Log::Info("Local clock set to {}", text);
              },
              CheckMove});
}

}  // namespace sky::driver::detail
