#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "page/page_memory.h"
#include "services/screen.h"

namespace quorvel {

// The Screen over two pages held in PageMemory. Both backends use it; the desktop backend
// presents the shown page whenever shownVersion() has moved on.
class PageScreen final : public Screen {
  public:
    explicit PageScreen(PageMemory& memory) : memory_(memory) {}

    void selectPages(int drawingPage, int shownPage) override;
    void clearScreen() override;
    void fillBox(int x1, int y1, int x2, int y2, Colour colour) override;
    void outlineBox(int x1, int y1, int x2, int y2, Colour colour) override;
    void drawLine(int x1, int y1, int x2, int y2, Colour colour) override;
    void drawLineTo(int x2, int y2, Colour colour) override;
    void drawArc(int cx, int cy, int radius, Colour colour, float startAngle, float endAngle,
                 float aspect) override;
    void captureImage(int x1, int y1, int x2, int y2, Image& image) override;
    void putImage(int x, int y, const Image& image, PutMode mode) override;
    void printText(int row, int column, std::string_view text) override;

    int drawingPage() const { return drawingPage_; }
    int shownPage() const { return shownPage_; }
    std::span<const Colour, PageBytes> pagePixels(int page) const {
        settle(page);
        return memory_.page(page);
    }
    std::span<const Colour, PageBytes> shownPixels() const { return pagePixels(shownPage_); }
    // Moves on whenever what the display should show may have changed.
    std::uint64_t shownVersion() const { return shownVersion_; }
    // Called after something outside the Screen (a drawing command) wrote to a page. Every byte
    // of it is brought back to a colour index before anything reads it, here or in a backend, so
    // all backends see the same colours.
    void notePageWritten(int page);

  private:
    Colour* drawing() { return memory_.page(drawingPage_).data(); }
    void plot(int x, int y, Colour colour);
    void noteDrawn();
    // Brings a page that a command wrote back to colour indices.
    void settle(int page) const;

    PageMemory& memory_;
    int drawingPage_ = 0;
    int shownPage_ = 0;
    int currentX_ = 1;
    int currentY_ = 1;
    std::uint64_t shownVersion_ = 0;
    // Pages written from outside since they were last brought back to colour indices.
    mutable std::array<bool, 2> unsettled_{};
};

}  // namespace quorvel
