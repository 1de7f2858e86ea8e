/*
 * Logs what stops a failing routine, and makes an await on a started routine suspend only while
 * the scheduler still reports it alive.
 */
#include "engine/core/Routine.hpp"

#include <exception>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/detail/Scheduler.hpp"

namespace sky {

void Routine::promise_type::unhandled_exception() noexcept {
    // A failing routine ends alone; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("a routine stopped on an error: {}", e.what());
    } catch (...) {
        Log::Error("a routine stopped on an unknown error");
    }
}

bool Coroutine::await_ready() const noexcept {
    Engine* e = Engine::TryCurrent();
    // With no current engine there is no scheduler to ask, so the waiter goes straight on.
    return !e || !e->scheduler_->Alive(id);
}

}  // namespace sky
