#include "engine/store/SettingsStore.hpp"
#include "tests/support/TestWorld.hpp"

// Kept apart from TestWorld.cpp so tests that never touch the store do not
// need the store library.
namespace sky {

SettingsStore& TestWorld::store() {
    if (!store_) {
        store_ = std::make_unique<SettingsStore>(dataDir_);
        SettingsStore::SetActive(store_.get());
        engine_->store = store_.get();
    }
    return *store_;
}

void TestWorld::ReleaseStoreImpl() {
    if (store_) {
        if (SettingsStore::TryActive() == store_.get()) SettingsStore::SetActive(nullptr);
        store_.reset();
    }
}

}  // namespace sky
