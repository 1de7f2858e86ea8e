/*
 * Pins the number and printed name of each mode, and checks that a value outside the enum still
 * gets a name built from its number, as 7 gives "Mode7".
 */
#include "game/core/Mode.hpp"

#include <gtest/gtest.h>

namespace sky {
namespace {

TEST(ModeTest, Mode_ValuesAndNames) {
    struct Case {
        Mode mode;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {Mode::Flight_Sim, 1, "Flight_Sim"},
        {Mode::Crash_Sim, 2, "Crash_Sim"},
        {Mode::Free_Mode, 3, "Free_Mode"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.mode), c.value);
        EXPECT_EQ(ModeName(c.mode), c.name);
    }
    EXPECT_EQ(ModeName(static_cast<Mode>(7)), "Mode7");
}

}  // namespace
}  // namespace sky
