#pragma once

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
};

}  // namespace quorvel::desktop
