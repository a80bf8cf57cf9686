#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace quorvel::testing {

constexpr int PageWidth = 640;
constexpr int PageHeight = 350;

// What a drawing command left behind.
struct ToolRun {
    int status = -1;
    std::string standardOutput;
    std::string standardError;
};

// Runs a drawing command as a process of its own, with QUORVEL_PAGE set to `pagePath` (unset
// when there is none) and nothing else in its environment.
ToolRun runTool(const std::string& program, const std::vector<std::string>& arguments,
                const std::optional<std::string>& pagePath);

// A page file in a temporary folder, filled with a pattern of every colour except the two given,
// so that a pixel a command failed to paint can never pass for one it painted.
class PageFixture {
  public:
    PageFixture(int foreground, int background);

    const std::string& path() const { return path_; }
    std::vector<std::uint8_t> read() const;
    const std::vector<std::uint8_t>& original() const { return original_; }

    static std::uint8_t at(const std::vector<std::uint8_t>& page, int x, int y) {
        return page[static_cast<std::size_t>(y) * PageWidth + static_cast<std::size_t>(x)];
    }

  private:
    TemporaryFolder folder_;
    std::string path_;
    std::vector<std::uint8_t> original_;
};

}  // namespace quorvel::testing
