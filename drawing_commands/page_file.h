#pragma once

#include <variant>

#include "drawing_commands/cell_drawing.h"
#include "drawing_commands/fixed_text.h"

namespace quorvel::drawing_commands {

// One line naming what is wrong with the page.
struct PageError : FixedText<320> {
    using FixedText::FixedText;
    // The page could not be written (the disk is full), rather than being the wrong page.
    bool writeFailed = false;
};

// The page file named by QUORVEL_PAGE, checked to be exactly one page large, its blocks reserved
// on the disk and mapped so that a drawing goes straight into it.
class PageFile {
  public:
    // `path` is the variable's value, or nullptr when it is not set. Touches nothing.
    static std::variant<PageFile, PageError> open(const char* path);

    PageFile(PageFile&& other) noexcept;
    PageFile& operator=(PageFile&&) = delete;
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;
    ~PageFile();

    PagePixels pixels() { return PagePixels(pixels_, PageBytes); }

  private:
    PageFile(int descriptor, std::uint8_t* pixels) : descriptor_(descriptor), pixels_(pixels) {}

    int descriptor_;
    std::uint8_t* pixels_;
};

}  // namespace quorvel::drawing_commands
