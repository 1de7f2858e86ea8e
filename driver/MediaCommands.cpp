// Sound and animation checks: what a player would hear and see move.
#include <fmt/format.h>

#include "driver/Command.hpp"
#include "driver/Context.hpp"
#include "driver/detail/Registration.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Entity.hpp"

namespace sky::driver::detail {
namespace {

// Looks on the resolved entity itself, not on its children. Null means there is nothing to check,
// so each caller returns at once; the missing component is reported here, with `what` as its name
// in the message.
template <class T>
T* Need(Context& ctx, const std::string& path, const char* what) {
    Entity* e = ctx.Resolve(path);
    if (!e) return nullptr;
    T* t = e->GetComponent<T>();
    if (!t) ctx.Error(fmt::format("\"{}\" has no {}", e->Path(), what));
    return t;
}

}  // namespace

void RegisterMediaCommands() {
    // Builds the handler for both commands. `wanted` is captured by value because the handler runs
    // long after this outer call has returned.
    auto playing = [](bool wanted) {
        return [wanted](Context& ctx, const Args& a) {
            AudioSource* s = Need<AudioSource>(ctx, a[0], "AudioSource");
            if (!s) return;
            // Audible now: a source held by the global pause or still counting
            // down a delay is not playing to the player's ear.
            bool is = s->isSounding();
            if (is == wanted) return;
            // Reached only on a mismatch, so `is` alone tells which of the two commands failed.
            ctx.Fail(is ? "it is playing" : fmt::format("it is silent ({})", s->DebugInfo()));
        };
    };
    Register("expect-playing", {Arg::Word}, "expect-playing PATH  (its audio source is audible now)", playing(true));
    Register("expect-not-playing", {Arg::Word}, "expect-not-playing PATH", playing(false));

    Register("expect-anim-state", {Arg::Word, Arg::Word}, "expect-anim-state PATH STATE  (animator's current state)",
             [](Context& ctx, const Args& a) {
                 Animator* an = Need<Animator>(ctx, a[0], "Animator");
                 if (!an) return;
                 // The name must match exactly, case included, and the failure shows the state
                 // found.
                 std::string state = an->GetCurrentStateName();
                 if (state != a[1]) ctx.Fail(fmt::format("the state is \"{}\"", state));
             });

    Register("expect-anim-bool", {Arg::Word, Arg::Word, Arg::Word},
             "expect-anim-bool PATH NAME true|false  (an animator parameter)", [](Context& ctx, const Args& a) {
                 Animator* an = Need<Animator>(ctx, a[0], "Animator");
                 if (!an) return;
                 // Tested before the parameter is read: without this, "True" or "1" would compare
                 // unequal to "true" below and pass for false.
                 if (a[2] != "true" && a[2] != "false") {
                     ctx.Error(fmt::format("expected true or false, got \"{}\"", a[2]));
                     return;
                 }
                 // From here the word is one of the two, so anything but "true" means false.
                 bool want = a[2] == "true";
                 bool is = an->GetBool(a[1]);
                 if (is != want) ctx.Fail(fmt::format("\"{}\" is {}", a[1], is ? "true" : "false"));
             });
}

}  // namespace sky::driver::detail
