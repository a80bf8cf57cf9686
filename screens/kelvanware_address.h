#pragma once

#include <array>
#include <string_view>

namespace quorvel {

// The maker of the game, who receives contributions and answers letters.
inline constexpr std::string_view MakerName = "Kelvanware";

// The payee's name and postal address, as printed on the form and shown on the help pages.
inline constexpr std::array<std::string_view, 4> PayeeAddress{
    MakerName,
    "Box 4217, Station Tamarack",
    "Lindenfield, Ontario",
    "Canada  K9Z 3Q7",
};

}  // namespace quorvel
