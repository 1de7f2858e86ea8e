#pragma once
#include <cstddef>

namespace sky {
class RenderRegistry;
namespace detail {

// Where a component sits in the render registry, so leaving it costs O(1).
struct RegistrySlot {
    RenderRegistry* registry = nullptr;
    std::size_t index = 0;
};

}  // namespace detail
}  // namespace sky
