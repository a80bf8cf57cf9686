#pragma once

#include <array>
#include <string_view>

#include "services/printer.h"

namespace quorvel {

// The form as printed, line by line; the printer adds CR LF to every line. Every writing rule
// ends in column 59 and every check box stands in column 12 or 26. The last line is a form feed
// alone, so the next form starts on a fresh page.
extern const std::array<std::string_view, 55> ContributionForm;

void printContributionForm(Printer& printer);

}  // namespace quorvel
