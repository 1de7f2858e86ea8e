#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace sky {

// Class-wide state (a class's static fields) with one reset.
//
// To register, write one line right below the static fields, in the header
// that declares them, and name every one of them:
//     static inline const ClassState classState =
//         ClassState("Timer", timeRemaining, timerIsRunning).AtSceneLoad(timerIsRunning);
// ClassState::ResetAll() puts each field back to the value it started the
// program with (its initialiser); the test world does so when it is made and
// when it goes, so no test sees another's leftovers. The fields also named in
// AtSceneLoad go back when a scene that starts play afresh loads
// (ClassState::ResetAtSceneLoad, from its builder); every other field keeps
// its value across scene loads, as the game relies on. State that lives in
// a .cpp behind a Reset function registers that function there instead:
//     const ClassState inputState("Input", &Input::Reset);
// A static field left off its class's line keeps one test's value into the
// next. Counters that must only grow (change stamps) stay off on purpose.
//
// Header-only, so that any layer can register without linking the core.
class ClassState {
public:
    template <class... F>
    explicit ClassState(std::string name, F&... fields) : index_(Register(std::move(name), Restorer(fields...))) {}
    ClassState(std::string name, void (*reset)()) : index_(Register(std::move(name), reset)) {}

    // The fields that a scene starting play afresh puts back (a subset of the class's).
    template <class... F>
    ClassState AtSceneLoad(F&... fields) && {
        Registry()[index_].atSceneLoad = Restorer(fields...);
        return ClassState(index_);
    }

    // This class's fields only.
    void Reset() const { Registry()[index_].all(); }

    static void ResetAll() {
        for (auto& e : Registry()) e.all();
    }
    static void ResetAtSceneLoad() {
        for (auto& e : Registry())
            if (e.atSceneLoad) e.atSceneLoad();
    }
    // The registered classes, in registration order.
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& e : Registry()) out.push_back(e.name);
        return out;
    }

private:
    struct Entry {
        std::string name;
        std::function<void()> all;
        std::function<void()> atSceneLoad;
    };
    explicit ClassState(std::size_t index) : index_(index) {}

    // Registrations run during static initialisation, in any order across
    // files: the list is made on first use.
    static std::vector<Entry>& Registry() {
        static std::vector<Entry> entries;
        return entries;
    }
    static std::size_t Register(std::string name, std::function<void()> reset) {
        Registry().push_back({std::move(name), std::move(reset), {}});
        return Registry().size() - 1;
    }
    // Remembers the fields' values now, at registration, and puts them back.
    template <class... F>
    static std::function<void()> Restorer(F&... fields) {
        return [where = std::make_tuple(&fields...), initial = std::make_tuple(fields...)] {
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                ((*std::get<I>(where) = std::get<I>(initial)), ...);
            }(std::index_sequence_for<F...>{});
        };
    }

    std::size_t index_;
};

}  // namespace sky
