/*
 * Loads and shows consent forms in a world whose frames are stepped by hand. Loading and dismissal
 * both answer through callbacks on a later frame, so the tests make a call, run two frames and
 * then look at what arrived. Region, offer and error are class-wide settings, put in place before
 * the load that should meet them.
 */
#include "services/ConsentSdk.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestWorld.hpp"

namespace sky::test {
namespace {

struct Loaded {
    bool called = false;
    std::shared_ptr<ConsentSdk::Form> form;
    std::optional<std::string> error;
};

Loaded LoadOne(TestWorld& w) {
    Loaded out;
    // The callback writes to `out` by reference, so it has to run before this function returns;
    // the two frames below give it time to.
    ConsentSdk::LoadForm([&](std::shared_ptr<ConsentSdk::Form> f, std::optional<std::string> e) {
        out.called = true;
        out.form = std::move(f);
        out.error = std::move(e);
    });
    EXPECT_FALSE(out.called) << "a load answers on a later frame, never inside the call";
    w.Frames(2);
    EXPECT_TRUE(out.called);
    return out;
}

TEST(ConsentForm, LoadsWhereOfferedAndOtherwiseSaysWhyNot) {
    TestWorld w;
    ConsentSdk::SetRegion(ConsentSdk::Region::NotRequired);
    Loaded none = LoadOne(w);
    EXPECT_FALSE(none.form);
    EXPECT_EQ(none.error, "No consent form is available for this region");

    // The region still requires no consent, so the offer alone turns the refusal above into a
    // form.
    ConsentSdk::SetFormOfferedWithoutConsent(true);
    EXPECT_TRUE(ConsentSdk::IsFormAvailable());
    EXPECT_TRUE(LoadOne(w).form);

    ConsentSdk::SetRegion(ConsentSdk::Region::Required);
    ConsentSdk::SetFormError("form broke");
    Loaded broken = LoadOne(w);
    EXPECT_FALSE(broken.form);
    EXPECT_EQ(broken.error, "form broke");
}

TEST(ConsentForm, ShowsOnceAndTheAnswerDismissesItOnALaterFrame) {
    TestWorld w;
    w.store();
    ConsentSdk::SetRegion(ConsentSdk::Region::Required);
    // Both forms are loaded before either is shown, so b's refusal below comes from the open
    // dialog and not from a failed load.
    Loaded a = LoadOne(w);
    Loaded b = LoadOne(w);
    ASSERT_TRUE(a.form && b.form);
    std::vector<std::string> dismissed;
    auto record = [&](const char* who) {
        return [&dismissed, who](std::optional<std::string> e) { dismissed.push_back(std::string(who) + ":" + (e ? *e : "ok")); };
    };
    a.form->Show(record("a"));
    EXPECT_TRUE(ConsentSdk::formShowing());
    b.form->Show(record("b"));  // one dialog at a time
    w.Frames(2);
    // The dialog closes within this call, but a's callback does not run yet, so the list still
    // holds b's refusal alone.
    ConsentSdk::Answer(true);
    EXPECT_FALSE(ConsentSdk::formShowing());
    EXPECT_EQ(dismissed, (std::vector<std::string>{"b:Another consent form is showing"}))
        << "the dismissal waits for a later frame";
    w.Frames(2);
    a.form->Show(record("a"));
    w.Frames(2);
    EXPECT_FALSE(ConsentSdk::formShowing());
    EXPECT_EQ(dismissed, (std::vector<std::string>{"b:Another consent form is showing", "a:ok",
                                                   "a:This consent form was shown already; load a new one"}));
    EXPECT_EQ(ConsentSdk::status(), ConsentSdk::Obtained);
}

}  // namespace
}  // namespace sky::test
