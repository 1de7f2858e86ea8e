#pragma once

namespace sky::detail {

// True when some interface other than loopback is up with an address: the
// closest a desktop gets to a phone's "reachable". No packet is sent.
bool HasNetworkInterface();

}  // namespace sky::detail
