#pragma once

namespace sky::detail {

// Waits compare against accumulated float frame times; this keeps a 1 s wait
// at 60 fps from slipping to the 61st frame.
inline constexpr double kTimeSlack = 1e-6;

}  // namespace sky::detail
