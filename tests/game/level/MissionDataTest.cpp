// The thirty mission files against the objectives the player reads: a
// mission must be what its text promises.
#include <gtest/gtest.h>

#include <string>

#include "content/DataDir.hpp"
#include "content/missions/MissionLoader.hpp"
#include "game/level/MissionScript.hpp"

namespace sky {
namespace {

bool Says(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

TEST(MissionData, EveryMissionIsWhatItsObjectiveSays) {
    auto r = MissionLoader::Load(DataDir::SourceTree());
    ASSERT_TRUE(r) << r.error;
    for (const MissionPlan& m : *r.missions) {
        const std::string text = MissionScript::Objective(m.number);
        SCOPED_TRACE(::testing::Message() << "mission " << m.number << ": " << text);
        // "… in 90 seconds" is the countdown; no number, no countdown.
        const std::size_t in = text.rfind(" in ");
        const bool timed = in != std::string::npos && Says(text, " seconds");
        EXPECT_EQ(m.timed(), timed);
        if (timed) {
            EXPECT_EQ(static_cast<int>(m.countdown), std::stoi(text.substr(in + 4)));
        }
        EXPECT_EQ(m.rescueLevel(), Says(text, "escue"));  // "Rescue mission" and "rescue the …"
        if (m.rescueLevel()) {
            EXPECT_EQ(m.rescue->kind == MissionPlan::Rescue::Drowning, Says(text, "drowning"));
            EXPECT_EQ(m.rescue->kind == MissionPlan::Rescue::Boat, Says(text, "boat"));
        } else {
            EXPECT_NE(m.destination, m.start) << "a flight lands somewhere else than where it started";
        }
        EXPECT_EQ(!m.rings.empty(), Says(text, "red rings"));
        if (Says(text, "checkpoints")) {
            EXPECT_FALSE(m.route.empty());
        }
        EXPECT_EQ(m.tutorial, m.number == 1) << "the lessons belong to the first training flight";
    }
}

}  // namespace
}  // namespace sky
