#include "page/page_memory.h"

namespace quorvel {

// Where drawing commands run inside the program, nothing outside needs to open a page, so the
// pages are plain memory: a system without memfds or a file system that can size an unlinked
// file (a browser's) needs neither.
PageMemory::PageMemory() {
    for (Colour*& page : pages_)
        page = new Colour[PageBytes]();
}

PageMemory::~PageMemory() {
    for (Colour* page : pages_)
        delete[] page;
}

}  // namespace quorvel
