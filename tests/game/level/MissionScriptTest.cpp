/*
 * Checks the components that put mission wording on screen and the trigger zones a plane flies
 * into. The text tests load a scene, change the stored selection or call the prompt directly, then
 * read the label back. The zone tests fly a body through a box twice, first with a tag that has to
 * be ignored and then as "Player", so a zone that reacts to everything fails on the first pass.
 */
#include "game/level/MissionScript.hpp"

#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/level/Hide.hpp"
#include "game/level/MissionObjectiveText.hpp"
#include "game/level/PromptTextUI.hpp"
#include "game/level/ShowInfo.hpp"
#include "services/RadarMap.hpp"
#include "tests/game/level/LevelTestKit.hpp"

namespace sky::test {
namespace {

using MissionTextsTest = LevelTest;

constexpr const char* kMission8 = "Rescue mission - Rescue the man on a boat in 90 seconds";
constexpr const char* kMission15 = "Go through all the checkpoints to reach your destination in 90 seconds";

TEST_F(MissionTextsTest, MissionScript_WritesTheObjectiveOfTheLoadedScene) {
    struct Case {
        const char* scene;
        const char* text;
    };
    // The last five names expect mission 15's text as the fallback: no number, one past either end
    // of 1 to 30, a lower-case first letter, and a leading zero even though 08 would read as 8.
    for (const Case k : {Case{"Level8", kMission8}, Case{"Level1", "Training - Take off and landing"},
                         Case{"Level30", "Go through all the checkpoints and rescue the drowning man in 55 seconds"},
                         Case{"Menu", kMission15}, Case{"Level31", kMission15}, Case{"Level0", kMission15},
                         Case{"level8", kMission15}, Case{"Level08", kMission15}}) {
        SCOPED_TRACE(k.scene);
        TestWorld w;
        Text* label = nullptr;
        w.LoadScenes({{k.scene, [&](Scene&) {
                           Entity* root = Entity::Create("Mission");
                           label = Entity::Create("Objective", root)->AddComponent<Text>();
                           root->AddComponent<MissionScript>()->objectiveText = label;
                       }}});
        w.Frame();
        EXPECT_EQ(label->text, k.text);
    }
}

TEST_F(MissionTextsTest, MissionObjectiveText_FollowsTheSelectionAndKeepsItsTextOutsideTheThirty) {
    TestWorld w;
    w.store();
    Entity* e = w.Create("Objective");
    Text* label = e->AddComponent<Text>();
    e->AddComponent<MissionObjectiveText>();
    w.Frame();
    EXPECT_EQ(label->text, "Training - Take off and landing");  // absent reads 0: mission 1
    // The stored selection counts from 0, so 29 picks the thirtieth mission.
    w.store().SetInt("MissionSelected", 29);
    w.Frame();
    EXPECT_EQ(label->text, "Go through all the checkpoints and rescue the drowning man in 55 seconds");
    // These are the nearest values outside 0 to 29. The label already holds mission 30's text, so
    // a fallback to another mission would show up here.
    for (int outside : {30, -1}) {
        w.store().SetInt("MissionSelected", outside);
        w.Frame();
        EXPECT_EQ(label->text, "Go through all the checkpoints and rescue the drowning man in 55 seconds") << outside;
    }
}

TEST_F(MissionTextsTest, PromptTextUI_StartsHiddenShowsAndHides) {
    TestWorld w;
    // The batch holds back waking until promptText is set, so the component has a label to hide
    // when it starts.
    w.engine().BeginBatch();
    Entity* root = w.Create("Ui");
    Text* line = w.Create("Prompt", root)->AddComponent<Text>();
    auto* prompt = root->AddComponent<PromptTextUI>();
    prompt->promptText = line;
    auto* bare = w.Create("Bare")->AddComponent<PromptTextUI>();
    w.engine().EndBatch();
    w.Frame();
    EXPECT_FALSE(line->entity().activeSelf());
    prompt->ShowText("Lower your speed");
    EXPECT_TRUE(line->entity().activeSelf());
    EXPECT_EQ(line->text, "Lower your speed");
    prompt->HideText();
    EXPECT_FALSE(line->entity().activeSelf());
    bare->ShowText("nothing to show it on");
    bare->HideText();  // no label: nothing happens
}

TEST_F(MissionTextsTest, ShowInfo_ShowsItsPanelOnceForThePlaneOnly) {
    TestWorld w;
    w.engine().BeginBatch();
    Entity* panel = w.Create("Info");
    Entity* zone = w.Create("InfoZone");
    zone->transform().SetPosition({0, 0, 30});
    AddBox(zone, {20, 20, 4}, true);
    zone->AddComponent<ShowInfo>()->infoToShow = panel;
    Entity* marked = w.Create("Marked");
    w.engine().EndBatch();
    // Sets a marker beforehand, so that finding none after the plane's pass proves the zone
    // cleared it.
    RadarMap::SetObjective(&marked->transform());
    w.Frame();
    // Nothing in the test has hidden the panel yet, so the component must have done it at startup.
    EXPECT_FALSE(panel->activeSelf());

    // Something that is not the plane passes first.
    TestPlane stray(w, {0, 0, 0}, {0, 0, 40}, false, "Untagged");
    // At 40 units a second the body covers 60 units in 1.5 s, from z = 0 right through the zone,
    // which spans z = 28 to 32.
    Steps(w, 1.5);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(zone->activeSelf());
    Destroy(stray.entity);

    TestPlane plane(w, {0, 0, 0}, {0, 0, 40}, false, "Player");
    Steps(w, 1.5);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(zone->activeSelf());
    EXPECT_EQ(zone->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(RadarMap::objective(), nullptr);

    // Dismissed, then flown through again: the zone is gone.
    panel->SetActive(false);
    // Repeats the same 60-unit run with the panel closed by hand, so a second trigger would reopen
    // it.
    plane.Teleport({0, 0, 0}, {0, 0, 40});
    Steps(w, 1.5);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(MissionTextsTest, Hide_GoesWhenThePlaneTouchesIt) {
    TestWorld w;
    w.engine().BeginBatch();
    Entity* thing = w.Create("Crate");
    thing->transform().SetPosition({0, 0, 30});
    AddBox(thing, {20, 20, 4}, true);
    thing->AddComponent<Hide>();
    w.engine().EndBatch();
    // A hull tagged "Body" flies through first and must leave the crate in place; RingScript's
    // tests expect the opposite choice of tag.
    TestPlane body(w, {0, 0, 0}, {0, 0, 40}, false, "Body");
    Steps(w, 1.5);
    EXPECT_TRUE(thing->activeSelf());
    Destroy(body.entity);
    TestPlane plane(w, {0, 0, 0}, {0, 0, 40}, false, "Player");
    Steps(w, 1.5);
    EXPECT_FALSE(thing->activeSelf());
}

}  // namespace
}  // namespace sky::test
