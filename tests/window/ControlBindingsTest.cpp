/*
 * Checks that control bindings survive being written as JSON and read back, and that a file on
 * disk is created, read or refused as a whole. Parse starts from the defaults and lays the given
 * fields over them; any error returns the plain defaults with a message naming the place. Load
 * adds the file handling around this and reports a bad file as a logged warning. Bindings are
 * compared by their ToJson text, so a single comparison covers all the fields it writes.
 */
#include "platform/window/ControlBindings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestWorld.hpp"

namespace sky {
namespace {

// Gives an empty string for a file that cannot be opened, so a missing file and an empty one look
// the same to the caller.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ControlBindings, Defaults_SurviveTheirOwnFile) {
    ControlBindings d = ControlBindings::Defaults();
    // Starts as a non-empty text, so the check below proves that Parse clears the message on
    // success and does not just leave it alone.
    std::string error = "unset";
    ControlBindings back = ControlBindings::Parse(d.ToJson(), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(back.ToJson(), d.ToJson());
    // Every name the game reads has a binding.
    for (const std::string& name : ControlBindings::ButtonNames()) EXPECT_NE(d.FindButton(name), nullptr) << name;
    for (const std::string& name : ControlBindings::AxisNames()) EXPECT_NE(d.FindAxis(name), nullptr) << name;
}

// Merging goes down to the single list: naming Brake's keys replaces that list whole but leaves
// its pad list, and leaves other buttons such as TurnOn, as they were.
TEST(ControlBindings, Parse_FieldsLeftOutKeepTheirDefaults) {
    std::string error;
    ControlBindings b = ControlBindings::Parse(R"({
        "invertPitch": true,
        "buttons": {"Brake": {"keys": ["B", "Return"]}},
        "axes": {"Throttle": {"pad": ["RightY"]}},
        "padKeys": {"Guide": "Escape"}
    })", &error);
    // The checks below look at merged values, which mean nothing if the text was refused, so the
    // test stops here on an error.
    ASSERT_EQ(error, "");
    EXPECT_TRUE(b.invertPitch);
    EXPECT_FLOAT_EQ(b.deadZone, ControlBindings::Defaults().deadZone);
    const ButtonBinding* brake = b.FindButton("Brake");
    EXPECT_EQ(brake->keys, (std::vector<KeyCode>{KeyCode::B, KeyCode::Return}));
    EXPECT_EQ(brake->pad, ControlBindings::Defaults().FindButton("Brake")->pad);
    EXPECT_EQ(b.FindButton("TurnOn")->keys, std::vector<KeyCode>{KeyCode::T});
    const AxisBinding* throttle = b.FindAxis("Throttle");
    EXPECT_EQ(throttle->pad, (std::vector<PadAxisSource>{{PadAxis::RightY, false}}));
    EXPECT_EQ(throttle->positive, ControlBindings::Defaults().FindAxis("Throttle")->positive);
    // padKeys is one table: given, it replaces the default one.
    ASSERT_EQ(b.padKeys.size(), 1u);
    EXPECT_EQ(b.padKeys[0].button, PadButton::Guide);
}

TEST(ControlBindings, Parse_BrokenFileNamesTheFieldAndGivesTheDefaults) {
    struct Case {
        const char* text;
        const char* error;  // part of the message
    };
    // Each row has one mistake, and the expected text is the path to it followed by the reason.
    // List entries carry their index, so a bad first key of Brake reads buttons.Brake.keys[0].
    // Misspelt names are errors and are not skipped, and an empty text counts as broken, not as a
    // file with everything left out.
    const Case cases[] = {
        {R"({"deadZone": 1.5})", "deadZone: 1.5 is outside 0..0.9"},
        {R"({"deadZone": "small"})", "deadZone: expected a number"},
        {R"({"invertPitch": "yes"})", "invertPitch: expected true or false"},
        {R"({"invertPich": true})", "invertPich: unknown field"},
        {R"({"invertPitch": true, "buttons": {"Brake": {"keys": ["Spce"]}}})", "buttons.Brake.keys[0]: unknown key \"Spce\""},
        {R"({"buttons": {"Brake": {"keys": "Space"}}})", "buttons.Brake.keys: expected a list"},
        {R"({"buttons": {"Breaks": {"keys": ["B"]}}})", "buttons.Breaks: unknown button (the game reads TurnOn, LandingGear"},
        {R"({"buttons": {"Brake": {"pad": ["Z"]}}})", "buttons.Brake.pad[0]: unknown pad button \"Z\""},
        {R"({"buttons": {"Brake": {"key": ["B"]}}})", "buttons.Brake.key: unknown field (known: keys, pad)"},
        {R"({"axes": {"Throttle": {"pad": ["RightTriger"]}}})", "axes.Throttle.pad[0]: unknown pad axis \"RightTriger\""},
        {R"({"axes": {"Pitch": {}}})", "axes.Pitch: unknown axis"},
        {R"({"padKeys": {"Bak": "Escape"}})", "padKeys.Bak: unknown pad button"},
        {R"({"padKeys": {"Back": 3}})", "padKeys.Back: expected a name in quotes"},
        {R"([1, 2])", "(top level): expected an object"},
        {"{\n  \"deadZone\": 0.3,\n", "not valid JSON"},
        {"", "not valid JSON"},
    };
    const std::string defaults = ControlBindings::Defaults().ToJson();
    for (const Case& c : cases) {
        std::string error;
        ControlBindings b = ControlBindings::Parse(c.text, &error);
        // The expected text is only looked for inside the message, so a row can leave out the
        // rest, such as the full list of button names.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
        // Nothing of a broken file is applied, not even its good fields.
        EXPECT_EQ(b.ToJson(), defaults) << c.text;
    }
}

TEST(ControlBindings, Parse_BadJsonSaysWhere) {
    std::string error;
    ControlBindings::Parse("{\n  \"deadZone\": 0.3,\n  oops\n}", &error);
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

TEST(ControlBindings, Load_WritesTheDefaultsOnFirstRun) {
    TestWorld world;
    // The config and skyhop folders do not exist yet in the fresh data folder, so Load has to
    // create them along with the file.
    std::filesystem::path file = world.dataDir() / "config" / "skyhop" / "controls.json";
    ControlBindings::LoadResult first = ControlBindings::Load(file);
    EXPECT_TRUE(first.createdDefaults);
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(ReadFile(file), ControlBindings::Defaults().ToJson());

    // A player's edit is read on the next run, and the file is not rewritten.
    std::ofstream(file) << R"({"invertPitch": true})";
    ControlBindings::LoadResult second = ControlBindings::Load(file);
    EXPECT_FALSE(second.createdDefaults);
    EXPECT_TRUE(second.bindings.invertPitch);
    EXPECT_EQ(ReadFile(file), R"({"invertPitch": true})");
}

TEST(ControlBindings, Load_BrokenFileIsReportedAndLeftAlone) {
    TestWorld world;
    std::filesystem::path file = world.dataDir() / "controls.json";
    // The valid invertPitch comes before the bad deadZone, so a loader that applied fields as it
    // read them would return true here.
    const std::string broken = R"({"invertPitch": true, "deadZone": -1})";
    std::ofstream(file) << broken;
    ControlBindings::LoadResult r = ControlBindings::Load(file);
    EXPECT_FALSE(r.bindings.invertPitch);
    // The player's text has to stay as typed, so that the mistake can still be corrected; the
    // defaults are used in memory only.
    EXPECT_EQ(ReadFile(file), broken);
    // One bad file gives exactly one warning, and its text joins the file's path, the message from
    // Parse and what is used instead.
    ASSERT_EQ(world.log().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(world.log().Contains(file.string() + ": deadZone: -1 is outside 0..0.9; using the default controls"));
}

}  // namespace
}  // namespace sky
