// CLIPS: draws one of the game's digit pictures in a 25 x 25 cell at the top-left of the page.
#include "tools/drawing_command.h"

namespace {

quorvel::tools::Prepared prepareClips(std::span<const std::string_view> arguments) {
    auto parsed = quorvel::tools::parseClipsOptions(arguments);
    if (const auto* options = std::get_if<quorvel::tools::ClipsOptions>(&parsed)) {
        return quorvel::tools::drawClipsCell(*options);
    }
    if (const auto* error = std::get_if<quorvel::tools::OptionError>(&parsed)) {
        return *error;
    }
    return quorvel::tools::UsageRequest{};
}

constexpr quorvel::tools::DrawingCommand Clips{
    "CLIPS",
    "Usage: CLIPS /CLIP:NAME# /FC:ff /BGC:bb\n"
    "Draws the digit picture NAME# (ZERO# ONE# TWO# THREE# FOUR# FIVE# SIX# SEVEN#\n"
    "EIGHT# NINE#) in a 25 x 25 cell at the top-left of the page named by\n"
    "QUORVEL_PAGE: the digit in colour ff on colour bb (0 to 15).\n"
    "The page file holds 640 x 350 bytes, one colour per pixel, row by row.\n"
    "Options may come in any order and any case.\n",
    prepareClips,
};

}  // namespace

int main(int argc, char** argv) {
    return quorvel::tools::runDrawingCommand(Clips, argc, argv);
}
