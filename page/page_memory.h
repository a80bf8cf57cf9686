#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "services/image.h"

namespace quorvel {

constexpr std::size_t PageBytes = 640 * 350;

// The two display pages, each a shared mapping of a file of exactly PageBytes bytes that a drawing
// command can open by path. Each page is a sealed memfd that can neither shrink nor grow, so a
// command can never make the game fault; where memfds are unavailable, an unlinked file under
// XDG_RUNTIME_DIR (or /tmp) stands in. A build whose drawing commands run in-process
// (page_memory_in_process.cpp) keeps the pages in plain memory, with no descriptors.
class PageMemory {
  public:
    PageMemory();
    ~PageMemory();
    PageMemory(const PageMemory&) = delete;
    PageMemory& operator=(const PageMemory&) = delete;

    std::span<Colour, PageBytes> page(int index) {
        return std::span<Colour, PageBytes>(pages_[index], PageBytes);
    }
    std::span<const Colour, PageBytes> page(int index) const {
        return std::span<const Colour, PageBytes>(pages_[index], PageBytes);
    }
    // The descriptor that names the page's file, for handing to a command; -1 without files.
    int descriptor(int index) const { return descriptors_[index]; }

  private:
    std::array<int, 2> descriptors_{-1, -1};
    std::array<Colour*, 2> pages_{nullptr, nullptr};
};

}  // namespace quorvel
