#include "backends/desktop/device_feed.h"

namespace quorvel::desktop {

void DeviceFeed::restart() {}

void DeviceFeed::fill(std::span<std::int16_t> samples, long long nowNanoseconds) {
    synth_.render(samples, nowNanoseconds);
}

}  // namespace quorvel::desktop
