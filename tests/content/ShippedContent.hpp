#pragma once
#include <memory>
#include <stdexcept>

#include "content/ContentLoader.hpp"
#include "content/DataDir.hpp"

namespace sky {

// The game's own data files from the source tree, loaded and checked once per
// test program, as the game loads them at start-up.
inline const std::shared_ptr<const GameContent>& ShippedContent() {
    static const std::shared_ptr<const GameContent> content = [] {
        ContentLoader::Result r = ContentLoader::Load(DataDir::SourceTree());
        if (!r) throw std::runtime_error("the shipped game data is broken:\n" + r.Report());
        return r.content;
    }();
    return content;
}

}  // namespace sky
