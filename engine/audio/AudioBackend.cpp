/*
 * Defines the destructor, the only virtual function here that isn't pure.
 */
#include "engine/audio/AudioBackend.hpp"

namespace sky {

AudioBackend::~AudioBackend() = default;

}  // namespace sky
