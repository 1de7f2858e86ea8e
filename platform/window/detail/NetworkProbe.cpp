/*
 * Walks the system's interface list until one non-loopback interface that is up and running has an
 * IPv4 or IPv6 address.
 */
#include "platform/window/detail/NetworkProbe.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace sky::detail {

bool HasNetworkInterface() {
    ifaddrs* list = nullptr;
    // Unknown is treated as reachable, as the engine's default is.
    if (getifaddrs(&list) != 0) return true;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // The null test comes first: getifaddrs also lists interfaces without an address, and
        // sa_family is read below.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING))
            continue;
        int family = a->ifa_addr->sa_family;
        found = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace sky::detail
