/*
 * Turns calls from the game into analytics events and, for nearly all of them, a matching log
 * line. Instance, Awake and OnDestroy keep one registered reporter in a static pointer, and Start
 * prepares the service and picks the word that names level events. Level calls that move progress
 * send both a progression step and a custom event carrying the same facts as parameters, while ad
 * calls go out as ad events with placement and network. Start has to run before the level calls,
 * because they read eventName.
 */
#include "game/analytics/ByteBrewAnalytics.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Entity.hpp"
#include "engine/core/Log.hpp"
#include "services/AnalyticsService.hpp"

namespace sky {
namespace {

using Service = AnalyticsService;
using Status = AnalyticsService::ProgressStatus;
using Kind = AnalyticsService::AdKind;

std::string Str(std::string_view s) { return std::string(s); }

// The log text is written by hand beside each event and often differs from the name sent:
// "PlayBtnPressed" is logged as "Play_Pressed". Search the analytics by the Service argument, not
// by the log.
void Say(const std::string& line) { Log::Info(line); }

}  // namespace

ByteBrewAnalytics* ByteBrewAnalytics::Instance() {
    // This relies on OnDestroy clearing the pointer; only the search below looks at pending
    // destruction.
    if (instance) return instance;
    // Adopts a loaded reporter, which may not have had its Awake yet. One already marked for
    // destruction, itself or through its entity, is passed over, since registering it would leave
    // the pointer empty again soon after.
    for (ByteBrewAnalytics* found : Entity::FindAllByType<ByteBrewAnalytics>())
        if (!found->destroyRequested() && !found->entity().destroyRequested()) {
            instance = found;
            return instance;
        }
    Entity* e = Entity::Create("ByteBrewAnalytics");
    ByteBrewAnalytics* made = e->AddComponent<ByteBrewAnalytics>();
    // Awake has registered it unless a batch is open; then this does.
    if (!instance) instance = made;
    return instance;
}

void ByteBrewAnalytics::Awake() {
    DontDestroyOnLoad(&entity());
    // Instance may have registered this very object before its Awake ran, so being registered
    // already is no reason to leave; only a different holder makes this one a duplicate.
    if (instance && instance != this) {
        Destroy(&entity());
        return;
    }
    instance = this;
}

void ByteBrewAnalytics::Start() {
    Service::Initialize();
    // Becomes both a progression step and the custom event's name, so changing gameType after this
    // point has no effect on what is sent.
    eventName = gameType == GameType::Game2D ? "Scene" : "Level";
}

void ByteBrewAnalytics::OnDestroy() {
    // A duplicate that destroys itself also comes through here, and the comparison keeps it from
    // clearing the pointer to the surviving reporter.
    if (instance == this) instance = nullptr;
}

void ByteBrewAnalytics::PlayBtnPress() {
    Service::SendCustom("PlayBtnPressed");
    Say("ByteBrew event : Play_Pressed");
}

void ByteBrewAnalytics::RateUs() {
    Service::SendCustom("RateUsBtnPressed");
    Say("ByteBrew event : Rateus_Pressed");
}

void ByteBrewAnalytics::RateUs(std::string_view sceneName) {
    // The scene name becomes part of the event name, so each scene gets an event of its own:
    // "Hangar" sends "Hangar_RateUsBtnPressed". The log line stays the same as for the overload
    // without a scene.
    Service::SendCustom(Str(sceneName) + "_RateUsBtnPressed");
    Say("ByteBrew event : Rateus_Pressed");
}

void ByteBrewAnalytics::ApplicationQuit(std::string_view sceneName) {
    Service::SendCustom(Str(sceneName) + "_GameQuit");
    Say("ByteBrew event : Game_Quit");
}

void ByteBrewAnalytics::ExtraCustomEvent(std::string_view name) {
    Service::SendCustom(name);
    Say("ByteBrew event : " + Str(name));
}

void ByteBrewAnalytics::LevelStarted(std::string_view modeName, std::string_view levelNumber,
                                     std::string_view planeNumber) {
    // With mode "Career" and level "3" the steps are Career, Level, 3 in a 3D game. The custom
    // event is then named "Level" and holds Mode, Number, SelectedPlane and Status; only a start
    // with a mode reports the plane.
    Service::SendProgression(Status::Started, modeName, eventName, levelNumber);
    Service::SendCustom(eventName, {{"Mode", Str(modeName)},
                                    {"Number", Str(levelNumber)},
                                    {"SelectedPlane", Str(planeNumber)},
                                    {"Status", "Started"}});
    Say("ByteBrew event : " + eventName + " Started in " + Str(modeName) + " level number " + Str(levelNumber) +
        " Using Plane " + Str(planeNumber));
}

void ByteBrewAnalytics::LevelCompleted(std::string_view modeName, std::string_view levelNumber) {
    // Completed and Failed must be sent with the same mode, event name and number as Started, or
    // the steps will not line up as one level.
    Service::SendProgression(Status::Completed, modeName, eventName, levelNumber);
    Service::SendCustom(eventName, {{"Mode", Str(modeName)}, {"Number", Str(levelNumber)}, {"Status", "Completed"}});
    Say("ByteBrew event : " + eventName + " Completed in " + Str(modeName) + " level number " + Str(levelNumber));
}

void ByteBrewAnalytics::LevelFailed(std::string_view modeName, std::string_view levelNumber) {
    Service::SendProgression(Status::Failed, modeName, eventName, levelNumber);
    Service::SendCustom(eventName, {{"Mode", Str(modeName)}, {"Number", Str(levelNumber)}, {"Status", "Failed"}});
    Say("ByteBrew event : " + eventName + " Failed in " + Str(modeName) + " level number " + Str(levelNumber));
}

void ByteBrewAnalytics::LevelRestarted(std::string_view modeName, std::string_view levelNumber) {
    // A restart is not a progression step: only the custom event goes.
    Service::SendCustom(eventName, {{"Mode", Str(modeName)}, {"Number", Str(levelNumber)}, {"Status", "Restarted"}});
    Say("ByteBrew event : " + eventName + " Restarted in " + Str(modeName) + " level number " + Str(levelNumber));
}

void ByteBrewAnalytics::LevelStarted(std::string_view levelNumber) {
    // Without a mode the event name moves up to the first progression step, and the custom event
    // has no Mode key. The number of arguments alone selects this form, so a lone text is taken as
    // the level number.
    Service::SendProgression(Status::Started, eventName, levelNumber);
    Service::SendCustom(eventName, {{"Number", Str(levelNumber)}, {"Status", "Started"}});
    Say("ByteBrew event : " + eventName + " Started number " + Str(levelNumber));
}

void ByteBrewAnalytics::LevelCompleted(std::string_view levelNumber) {
    Service::SendProgression(Status::Completed, eventName, levelNumber);
    Service::SendCustom(eventName, {{"Number", Str(levelNumber)}, {"Status", "Completed"}});
    Say("ByteBrew event : " + eventName + " Completed number " + Str(levelNumber));
}

void ByteBrewAnalytics::LevelFailed(std::string_view levelNumber) {
    Service::SendProgression(Status::Failed, eventName, levelNumber);
    Service::SendCustom(eventName, {{"Number", Str(levelNumber)}, {"Status", "Failed"}});
    Say("ByteBrew event : " + eventName + " Failed number " + Str(levelNumber));
}

void ByteBrewAnalytics::LevelRestarted(std::string_view levelNumber) {
    // As in the form with a mode, a restart sends no progression step.
    Service::SendCustom(eventName, {{"Number", Str(levelNumber)}, {"Status", "Restarted"}});
    Say("ByteBrew event : " + eventName + " Restarted number " + Str(levelNumber));
}

void ByteBrewAnalytics::AdmobOpenAppShown() {
    Service::SendCustom("Admob_OpenApp_Displayed");
    Say("ByteBrew event : Admob OpenApp Displayed ");
}

void ByteBrewAnalytics::ApplovinOpenApShown() { Service::SendCustom("Applovin_OpenApp_Displayed"); }

void ByteBrewAnalytics::AdmobIntersititalShown(std::string_view adLocation) {
    // "0" fills the unit slot when the caller has no unit id; the Pelora and Applovin calls send
    // the same filler.
    AdmobIntersititalShown(adLocation, "0");
}

void ByteBrewAnalytics::AdmobIntersititalShown(std::string_view adLocation, std::string_view unitId) {
    Service::SendAd(Kind::Interstitial, adLocation, unitId, "Admob");
    Say("ByteBrew event : Admob Interstitial at " + Str(adLocation) + " Displayed ");
}

void ByteBrewAnalytics::PeloraIntersititalShown(std::string_view adLocation) {
    Service::SendAd(Kind::Interstitial, adLocation, "0", "Pelora");
    Say("ByteBrew event : Pelora Interstitial at " + Str(adLocation) + " Displayed ");
}

void ByteBrewAnalytics::ApplovinIntersititalShown(std::string_view adLocation) {
    Service::SendAd(Kind::Interstitial, adLocation, "0", "Applovin");
    Say("ByteBrew event : Applovin Interstitial at " + Str(adLocation) + " Displayed ");
}

void ByteBrewAnalytics::AdmobRewardedShown(std::string_view adLocation) { AdmobRewardedShown(adLocation, "0"); }

void ByteBrewAnalytics::AdmobRewardedShown(std::string_view adLocation, std::string_view type) {
    // The reward type travels in the argument where the interstitial call puts its unit id.
    Service::SendAd(Kind::Reward, adLocation, type, "Admob");
    Say("ByteBrew event : Admob Reward at " + Str(adLocation) + " Displayed ");
}

void ByteBrewAnalytics::PeloraRewardedShown(std::string_view adLocation) {
    Service::SendAd(Kind::Reward, adLocation, "0", "Pelora");
    Say("ByteBrew event : Pelora Reward at " + Str(adLocation) + " Displayed ");
}

void ByteBrewAnalytics::ApplovinRewardedShown(std::string_view adLocation) {
    Service::SendAd(Kind::Reward, adLocation, "0", "Applovin");
    Say("ByteBrew event : Applovin Reward at " + Str(adLocation) + " Displayed ");
}

void ByteBrewAnalytics::IAPTrackingEvent() {
    Service::SendPurchase("Apple App Store", "USD", 5.99, "currencyPack01", "Currencies");
}

}  // namespace sky
