#pragma once

#include <string>
#include <utility>

namespace quorvel {
class PageScreen;
}

namespace quorvel::desktop {

// One way of getting the shown page into the window and onto the display (see
// drawing_path_choice.h for which is taken).
class DrawingPath {
  public:
    virtual ~DrawingPath() = default;

    // Draws the shown page into the window and presents it. With whole, the window may have lost
    // what it showed (it is new, resized or exposed) and everything is drawn again. Returns
    // whether anything was sent to the display.
    virtual bool draw(const PageScreen& screen, bool whole) = 0;
    // The renderer lost its textures (a reset device); what is needed is rebuilt at the next draw.
    virtual void noteTexturesLost() {}
    virtual const char* name() const = 0;

    // The line to write in the black border around the picture at the next whole draw (see
    // border_caption.h); none when empty. Returns whether it changed.
    bool setCaption(std::string caption) {
        if (caption == caption_)
            return false;
        caption_ = std::move(caption);
        return true;
    }

  protected:
    const std::string& caption() const { return caption_; }

  private:
    std::string caption_;
};

}  // namespace quorvel::desktop
