#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/ClassState.hpp"
#include "engine/core/Core.hpp"
#include "tests/support/TestWorld.hpp"

using namespace sky;

namespace {

// Class-wide fields as a game component declares them.
struct Gauge {
    static inline int count = 3;
    static inline std::string label = "start";
    static inline Gauge* instance = nullptr;
    static inline const ClassState classState = ClassState("Gauge", count, label, instance).AtSceneLoad(count);
};

struct Dial {
    static inline float angle = 90;
    static inline const ClassState classState{"Dial", angle};
};

// State behind a reset function, as engine modules keep theirs in a .cpp.
int gKnob = 1;
void ResetKnob() { gKnob = 1; }
const ClassState knobState("Knob", &ResetKnob);

Gauge gSomeGauge;

void Dirty() {
    Gauge::count = 40;
    Gauge::label = "dirty";
    Gauge::instance = &gSomeGauge;
    Dial::angle = -5;
    gKnob = 7;
}

// Leaves a field dirty as its world is torn down, as an OnDestroy may.
class DirtiesOnDestroy : public Component {
public:
    void OnDestroy() override { Dial::angle = 12; }
};

}  // namespace

TEST(ClassState, ResetAllPutsEveryRegisteredFieldBackToItsStartValue) {
    const auto names = ClassState::Names();
    for (const char* n : {"Gauge", "Dial", "Knob", "Time", "Input", "VirtualInput"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n << " is registered";

    Dirty();
    Time::timeScale = 0;
    Time::frameCount = 99;
    ClassState::ResetAll();
    EXPECT_EQ(Gauge::count, 3);
    EXPECT_EQ(Gauge::label, "start");
    EXPECT_EQ(Gauge::instance, nullptr);
    EXPECT_EQ(Dial::angle, 90);
    EXPECT_EQ(gKnob, 1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Time::frameCount, 0);
}

TEST(ClassState, OneClassResetLeavesTheOthersAlone) {
    Dirty();
    Dial::classState.Reset();
    EXPECT_EQ(Dial::angle, 90);
    EXPECT_EQ(Gauge::count, 40);
    EXPECT_EQ(gKnob, 7);
    ClassState::ResetAll();
}

// Class-wide fields outlive a scene; only a builder that asks for it puts
// back the fields declared for a scene load, and only those.
TEST(ClassState, ASceneLoadKeepsClassStateAndResetsOnlyTheDeclaredFieldsWhenAsked) {
    TestWorld world;
    world.LoadScenes({{"Plain", [](Scene&) {}}, {"FreshPlay", [](Scene&) { ClassState::ResetAtSceneLoad(); }}});
    Dirty();
    Time::timeScale = 0.5f;
    const int frames = Time::frameCount;

    SceneManager::LoadScene("Plain");
    world.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Plain");
    EXPECT_EQ(Gauge::count, 40);
    EXPECT_EQ(Time::timeScale, 0.5f);

    SceneManager::LoadScene("FreshPlay");
    world.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "FreshPlay");
    EXPECT_EQ(Gauge::count, 3) << "declared to go back at a scene load";
    EXPECT_EQ(Time::timeScale, 1) << "declared to go back at a scene load";
    EXPECT_EQ(Gauge::label, "dirty");
    EXPECT_EQ(Gauge::instance, &gSomeGauge);
    EXPECT_EQ(Dial::angle, -5);
    EXPECT_EQ(gKnob, 7);
    EXPECT_EQ(Time::frameCount, frames + 2) << "the frame count goes on";
}

TEST(ClassState, AFieldLeftDirtyByOneTestWorldIsCleanInTheNext) {
    {
        TestWorld first;
        first.Create("Leaver")->AddComponent<DirtiesOnDestroy>();
        first.Frame();
        Dirty();
        Time::timeScale = 0;
    }
    EXPECT_EQ(Dial::angle, 90) << "even what the world's own teardown set";
    EXPECT_EQ(Gauge::count, 3);
    EXPECT_EQ(Time::timeScale, 1);

    Gauge::label = "between worlds";
    TestWorld second;
    EXPECT_EQ(Gauge::label, "start");
}

// A static field added without naming it on its class's ClassState line
// would leak from one test into the next: every header of the engine, the
// game and the services is read for them.
TEST(ClassState, EveryStaticFieldOfTheEngineAndTheGameIsRegistered) {
    namespace fs = std::filesystem;
    const fs::path root = SKYHOP_SOURCE_DIR;
    const std::vector<std::string> exempt = {
        "engine/core/Transform.hpp moves",    // a change stamp: it must only ever grow
        "engine/core/Engine.hpp current_",    // the running engine, not a class's state
        // A test's choice of folder, made before its world exists.
        "services/detail/AnalyticsState.hpp dataFolderOverride",
    };
    // A class member (four spaces in) that is static, not constant and not a function.
    const std::regex field(R"(^    static\s+(?!const\b|constexpr\b)[^()]*?(\w+)\s*(=[^()]*|\{[^()]*\})?;)");
    int seen = 0;
    std::vector<std::string> missing;
    for (const char* top : {"engine", "game", "services"})
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (entry.path().extension() != ".hpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            std::string registered;
            for (auto at = source.find("const ClassState"); at != std::string::npos;
                 at = source.find("const ClassState", at + 1))
                registered += source.substr(at, source.find(';', at) - at) + "\n";
            const std::string file = fs::relative(entry.path(), root).generic_string();
            std::istringstream lines(source);
            for (std::string line; std::getline(lines, line);) {
                line = line.substr(0, line.find("//"));
                std::smatch m;
                if (!std::regex_search(line, m, field)) continue;
                const std::string name = m[1];
                if (std::find(exempt.begin(), exempt.end(), file + " " + name) != exempt.end()) continue;
                ++seen;
                if (!std::regex_search(registered, std::regex("\\b" + name + "\\b")))
                    missing.push_back(file + ": " + name);
            }
        }
    EXPECT_GT(seen, 40) << "the scan found the known fields";
    std::string list;
    for (auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "static fields not named on their class's ClassState line:" << list;
}
