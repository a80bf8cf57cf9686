#pragma once

namespace quorvel::desktop {

// The clock tick that holds the local time of day now.
long long tickOfDayNow();

}  // namespace quorvel::desktop
