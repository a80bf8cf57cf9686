#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace quorvel::tools {

// The page file named by QUORVEL_PAGE, checked to be exactly one page large and open for writing.
class PageFile {
  public:
    // `path` is the variable's value, or nullptr when it is not set. Touches nothing on failure;
    // the error is one line naming the problem.
    static std::variant<PageFile, std::string> open(const char* path);

    PageFile(PageFile&& other) noexcept;
    PageFile& operator=(PageFile&&) = delete;
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;
    ~PageFile();

    // Writes a width x height cell of palette indices (row by row) to the page's top-left corner,
    // leaving every byte beside the cell as it was. The cell must fit the page. Returns an error
    // line, or an empty string on success.
    std::string writeTopLeft(int width, int height, std::span<const std::uint8_t> pixels);

  private:
    enum class Direction { Read, Write };

    explicit PageFile(int descriptor) : descriptor_(descriptor) {}
    // Reads or writes the bytes from the start of the page on; an error line, or "".
    std::string transfer(std::span<std::uint8_t> bytes, Direction direction);

    int descriptor_;
};

}  // namespace quorvel::tools
