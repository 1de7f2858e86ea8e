// Adverts, consent and analytics: every path of the advertising networks a
// script can drive, and the checks of what a player sees and what was reported.
#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "driver/Command.hpp"
#include "driver/Context.hpp"
#include "driver/detail/Registration.hpp"
#include "game/ads/MobAdsNetwork.hpp"
#include "services/AdSdk.hpp"
#include "services/AnalyticsService.hpp"
#include "services/ConsentSdk.hpp"
#include "services/SecondAdNetwork.hpp"

namespace sky::driver::detail {
namespace {

using Json = nlohmann::json;

// Wording for CheckFormat's message and nothing more: the test itself asks AdFormatFromName, so
// this list has to be kept in step with it by hand.
constexpr const char* kFormats = "banner, interstitial, rewarded, rewarded-interstitial, app-open or second-network";

// An empty result accepts the name, as a command's check does. "second-network" is tested apart
// from the formats AdFormatFromName knows, and "none" passes just where the caller allows it:
// expect-ad-showing does, fail-next and fail-show do not.
std::string CheckFormat(const std::string& name, bool noneAllowed) {
    if (AdFormatFromName(name) || name == "second-network" || (noneAllowed && name == "none")) return "";
    return fmt::format("the format must be {}{}, got \"{}\"", kFormats, noneAllowed ? " (or none)" : "", name);
}

// Empty when the value equals one of the choices exactly, case included. The message's list grows
// while the loop searches, so "maybe" against on and off ends as: expected on|off, got "maybe".
std::string CheckChoice(const std::string& value, std::initializer_list<const char*> choices) {
    std::string list;
    for (const char* c : choices) {
        if (value == c) return "";
        list += list.empty() ? c : std::string("|") + c;
    }
    return fmt::format("expected {}, got \"{}\"", list, value);
}

// What is on screen now, by the names the commands use.
std::string ShowingName() {
    // AdSdk is asked before the second network, the same order ad-close and ad-click use, so the
    // name reported here is that of the advert those commands act on.
    if (auto ad = AdSdk::Showing()) return AdFormatName(ad->format());
    if (!SecondAdNetwork::Showing().empty()) return "second-network";
    return "none";
}

// Null both without an ad manager and when the manager holds no such view; expect-banner tells the
// two apart. A name other than B1 or B2 falls through to the custom view, which relies on that
// command's check letting nothing but "custom" get this far.
std::shared_ptr<BannerView> Banner(const std::string& name) {
    MobAdsNetwork* m = MobAdsNetwork::instance;
    if (!m) return nullptr;
    if (name == "B1") return m->bannerViewB1;
    if (name == "B2") return m->bannerViewB2;
    return m->customBannerView;
}

// Reads the events afresh at each call and keeps their order. Once the service names an events
// file, that file is the source even if it cannot be opened, and the result is then empty; the
// delivered lines stand in only when there is no file name.
std::vector<Json> Events() {
    std::vector<Json> out;
    std::vector<std::string> lines;
    if (auto file = AnalyticsService::EventsFile(); !file.empty()) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    } else {
        lines = AnalyticsService::DeliveredLines();
    }
    for (const std::string& line : lines) {
        // With exceptions turned off, a broken line comes back as discarded instead of throwing,
        // so a half-written line is skipped and the rest still count.
        Json j = Json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.is_object()) out.push_back(std::move(j));
    }
    return out;
}

std::string Text(const Json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }

// An event's name: a custom event's name, an ad's location, a progression's
// status, a purchase's item.
std::string NameOf(const Json& j) {
    // The order of the keys matters: the first one present wins, so an event with both "name" and
    // "itemId" goes by its name. With none of them the name is empty.
    for (const char* key : {"name", "location", "status", "itemId"})
        if (j.contains(key)) return Text(j[key]);
    return "";
}

// Kind and name must be equal as text, and then each wanted pair has to be found with its value.
// With no pairs, kind and name alone decide; fields the script does not mention are ignored.
bool Matches(const Json& j, const std::string& kind, const std::string& name,
             const std::vector<std::pair<std::string, std::string>>& want) {
    if (Text(j.value("kind", Json())) != kind || NameOf(j) != name) return false;
    for (auto& [k, v] : want) {
        const Json* at = nullptr;
        // An entry in params hides a top-level field of the same key: with level 3 in params and
        // level 1 beside it, level=3 matches and level=1 does not.
        if (j.contains("params") && j["params"].contains(k)) at = &j["params"][k];
        else if (j.contains(k)) at = &j[k];
        if (!at || Text(*at) != v) return false;
    }
    return true;
}

// Splits at white space, so a value cannot contain a space. The first bad word sets the error and
// drops the pairs read before it; on success the error is left untouched.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text, std::string& error) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        // The first equals sign divides the word: "a=b=c" is key "a" with value "b=c". "level=" is
        // accepted and wants an empty value, while "=3" has no key and is refused.
        auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = fmt::format("expected key=value, got \"{}\"", word);
            return {};
        }
        out.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    return out;
}

}  // namespace

// Each check refuses unknown words when the script is read, so a final else in a run function can
// stand for the one choice that is left. Commands that act for the player run a frame afterwards,
// so the next line sees the game's response.
void RegisterAdCommands() {
    Register({"ads", {Arg::Word, Arg::Text}, 2,
              "ads fill RATE | ads fail-next FORMAT | ads fail-show FORMAT | ads hold on|off | "
              "ads second absent|unsupported|present|init-fails | ads load-seconds S | ads ad-seconds S",
              [](Context& ctx, const Args& a) {
                  const std::string& what = a[0];
                  const std::string& v = a[1];
                  double n = 0;
                  // The argument is declared as Text, so the table knows nothing of the number and
                  // it is parsed again here. One rate goes to both networks.
                  if (what == "fill" && ParseNumber(v, n)) {
                      AdSdk::SetFillAll(n);
                      SecondAdNetwork::SetFill(n);
                  } else if (what == "fail-next" || what == "fail-show") {
                      // Given the check, no format here means "second-network", which is what the
                      // last branch handles.
                      auto f = AdFormatFromName(v);
                      if (what == "fail-next" && f) AdSdk::FailNextLoad(*f);
                      else if (f) AdSdk::FailNextShow(*f);
                      else SecondAdNetwork::FailNextShow();
                  } else if (what == "hold") {
                      AdSdk::SetHoldOpen(v == "on");
                  } else if (what == "second") {
                      // All three switches are set each time, so one state replaces the last:
                      // "unsupported" means present, not supported and no failing start, and
                      // "present" undoes the other three.
                      SecondAdNetwork::SetPresent(v != "absent");
                      SecondAdNetwork::SetSupported(v != "unsupported");
                      SecondAdNetwork::FailInitialization(v == "init-fails");
                  } else if (what == "load-seconds" && ParseNumber(v, n)) {
                      AdSdk::tuning().loadSeconds = n;
                  } else if (what == "ad-seconds" && ParseNumber(v, n)) {
                      AdSdk::tuning().adSeconds = n;
                  } else {
                      ctx.Error(fmt::format("ads {} {}: not understood", what, v));
                  }
              },
              [](const Args& a) -> std::string {
                  double n = 0;
                  const std::string& w = a[0];
                  if (w == "fill") {
                      // ParseNumber comes first because it fills n for the range test. Both ends
                      // are allowed: 0 and 1 pass, 1.5 does not.
                      if (!ParseNumber(a[1], n) || n < 0 || n > 1)
                          return fmt::format("the fill rate must be a number from 0 to 1, got \"{}\"", a[1]);
                      return "";
                  }
                  // The second network has no load to fail: its next show fails instead.
                  if (w == "fail-next" || w == "fail-show") return CheckFormat(a[1], false);
                  if (w == "hold") return CheckChoice(a[1], {"on", "off"});
                  if (w == "second") return CheckChoice(a[1], {"absent", "unsupported", "present", "init-fails"});
                  if (w == "load-seconds" || w == "ad-seconds")
                      return ParseNumber(a[1], n) && n >= 0 ? "" : fmt::format("\"{}\" is not a number of seconds", a[1]);
                  return fmt::format("ads takes fill, fail-next, fail-show, hold, second, load-seconds or "
                                     "ad-seconds, got \"{}\"",
                                     w);
              }});

    Register("ad-close", {}, "ad-close  (the player closes the advert on screen; runs a frame)",
             [](Context& ctx, const Args&) {
                 // Without an advert the command leaves through Fail, and no frame runs.
                 if (AdSdk::Showing()) AdSdk::CloseShowing();
                 else if (!SecondAdNetwork::Showing().empty()) SecondAdNetwork::Finish(SecondAdNetwork::Completion::Completed);
                 else return ctx.Fail("no advert is on screen");
                 ctx.Frames(1);
             });
    Register("ad-skip", {}, "ad-skip  (the player skips the second network's advert; runs a frame)",
             [](Context& ctx, const Args&) {
                 // An AdSdk advert cannot be skipped this way, so the failure names what is on
                 // screen instead, or "none".
                 if (SecondAdNetwork::Showing().empty()) return ctx.Fail(fmt::format("the advert on screen is {}", ShowingName()));
                 SecondAdNetwork::Finish(SecondAdNetwork::Completion::Skipped);
                 ctx.Frames(1);
             });
    Register("ad-click", {}, "ad-click  (the player taps the advert on screen; runs a frame)",
             [](Context& ctx, const Args&) {
                 if (AdSdk::Showing()) AdSdk::ClickShowing();
                 else if (!SecondAdNetwork::Showing().empty()) SecondAdNetwork::Click();
                 else return ctx.Fail("no advert is on screen");
                 ctx.Frames(1);
             });
    Register({"expect-ad-showing", {Arg::Word}, 1, "expect-ad-showing FORMAT|none",
              [](Context& ctx, const Args& a) {
                  if (ShowingName() != a[0]) ctx.Fail(fmt::format("the advert on screen is {}", ShowingName()));
              },
              [](const Args& a) { return CheckFormat(a[0], true); }});
    Register({"expect-banner", {Arg::Word, Arg::Word}, 2, "expect-banner B1|B2|custom shown|hidden",
              [](Context& ctx, const Args& a) {
                  auto view = Banner(a[0]);
                  // A missing view counts as not shown, so "hidden" holds even without an ad
                  // manager, and "shown" then fails with the reason below.
                  const bool shown = view && view->onScreen();
                  if (shown == (a[1] == "shown")) return;
                  if (!MobAdsNetwork::instance) return ctx.Fail("there is no ad manager");
                  ctx.Fail(!view ? "it has no view"
                           : !view->loaded() ? "it has not loaded"
                           : shown ? "it is on screen" : "it is hidden");
              },
              [](const Args& a) {
                  std::string e = CheckChoice(a[0], {"B1", "B2", "custom"});
                  return e.empty() ? CheckChoice(a[1], {"shown", "hidden"}) : e;
              }});
    Register({"consent", {Arg::Word}, 1, "consent required|not-required|error|form-error  (this install's region)",
              [](Context&, const Args& a) {
                  // Both errors are cleared first, so a choice does not inherit one from an
                  // earlier line. "error" and "form-error" leave the region as it was.
                  ConsentSdk::SetUpdateError(std::nullopt);
                  ConsentSdk::SetFormError(std::nullopt);
                  if (a[0] == "required") ConsentSdk::SetRegion(ConsentSdk::Region::Required);
                  else if (a[0] == "not-required") ConsentSdk::SetRegion(ConsentSdk::Region::NotRequired);
                  else if (a[0] == "error") ConsentSdk::SetUpdateError("the consent information could not be updated");
                  else ConsentSdk::SetFormError("the consent form could not be loaded");
              },
              [](const Args& a) { return CheckChoice(a[0], {"required", "not-required", "error", "form-error"}); }});
    Register({"consent-answer", {Arg::Word}, 1, "consent-answer accept|decline  (the open form; runs a frame)",
              [](Context& ctx, const Args& a) {
                  if (!ConsentSdk::formShowing()) return ctx.Fail("no consent form is showing");
                  ConsentSdk::Answer(a[0] == "accept");
                  ctx.Frames(1);
              },
              [](const Args& a) { return CheckChoice(a[0], {"accept", "decline"}); }});
    Register({"expect-event", {Arg::Word, Arg::Word, Arg::Text}, 2,
              "expect-event KIND NAME [key=value…]  (a line of the analytics events file)",
              [](Context& ctx, const Args& a) {
                  std::string error;
                  // The error needs no look here: the check has already put the same text through
                  // Pairs.
                  auto want = Pairs(a.has(2) ? a[2] : "", error);
                  std::vector<Json> events = Events();
                  for (const Json& j : events)
                      if (Matches(j, a[0], a[1], want)) return;
                  std::string seen;
                  // Lists the names seen for this kind, repeats included, so a misspelt name shows
                  // at once.
                  for (const Json& j : events)
                      if (Text(j.value("kind", Json())) == a[0]) seen += (seen.empty() ? "" : ", ") + NameOf(j);
                  ctx.Fail(fmt::format("no such event among {} events; the {} events are: {}", events.size(), a[0],
                                       seen.empty() ? "none" : seen));
              },
              [](const Args& a) -> std::string {
                  std::string e = CheckChoice(a[0], {"custom", "progression", "ad", "purchase"});
                  if (!e.empty() || !a.has(2)) return e;
                  // e is empty at this point, so whatever Pairs writes into it becomes the result;
                  // the pairs themselves are dropped.
                  Pairs(a[2], e);
                  return e;
              }});
    Register({"remote", {Arg::Word, Arg::Text}, 2,
              "remote KEY VALUE  (sets a remote configuration value; runs until the service has read it)",
              [](Context& ctx, const Args& a) {
                  auto path = AnalyticsService::DataFolder() / AnalyticsService::kConfigFileName;
                  if (AnalyticsService::DataFolder().empty()) return ctx.Error("the analytics service has no data folder");
                  Json config = Json::object();
                  // Keys set earlier are kept. A file that is absent or does not hold a JSON
                  // object is replaced by a fresh one with just this key.
                  if (std::ifstream in(path); in) {
                      Json old = Json::parse(in, nullptr, false);
                      if (old.is_object()) config = old;
                  }
                  // The value is stored as a string even when it looks like a number: 3 is written
                  // as "3".
                  config[a[0]] = a[1];
                  // The unnamed stream closes at the end of this statement, so the file is
                  // complete before the frames below run.
                  std::ofstream(path, std::ios::trunc) << config.dump(2) << '\n';
                  // The service looks at the file once a second.
                  ctx.RealSeconds(1.1);
              },
              {}});
}

}  // namespace sky::driver::detail
