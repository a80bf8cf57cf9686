#include "screens/title_logo.h"

namespace quorvel {

namespace {

using Kind = LogoStroke::Kind;

constexpr LogoStroke line(int x1, int y1, int x2, int y2) {
    return {Kind::Line, x1, y1, x2, y2, 0, 0.0f, 0.0f};
}
constexpr LogoStroke lineTo(int x, int y) {
    return {Kind::LineTo, x, y, 0, 0, 0, 0.0f, 0.0f};
}
constexpr LogoStroke arc(int cx, int cy, int radius, float startAngle, float endAngle) {
    return {Kind::Arc, cx, cy, 0, 0, radius, startAngle, endAngle};
}

// A circle of whole-pixel radius is always an odd number of pixels across, but the round
// letters have cells 40 pixels wide and high. Each ring is therefore four quarter circles of
// radius 19 about four neighbouring centres, which meet pixel to pixel at the ends. Each quarter
// reaches a little past its end angles so that the pixels exactly at 12, 3, 6 and 9 o'clock are
// kept despite single-precision rounding.
constexpr float Past = 0.01f;
constexpr float Right = 0.0f, Up = 1.5708f, Left = 3.1416f, Down = 4.7124f;

constexpr std::array<LogoStroke, 4> ring(int left, int top) {
    return {
        arc(left + 20, top + 19, 19, Right, Up + Past),
        arc(left + 19, top + 19, 19, Up - Past, Left + Past),
        arc(left + 19, top + 20, 19, Left - Past, Down + Past),
        arc(left + 20, top + 20, 19, Down - Past, 2 * Left + Past),
    };
}

constexpr std::array<LogoStroke, 5> QStrokes = [] {
    std::array<LogoStroke, 5> strokes{};
    const std::array<LogoStroke, 4> bowl = ring(291, 61);
    for (std::size_t i = 0; i < bowl.size(); ++i)
        strokes[i] = bowl[i];
    strokes[4] = line(316, 87, 330, 100);  // the tail, through the bowl to the cell's corner
    return strokes;
}();

constexpr std::array UStrokes{
    line(341, 81, 341, 101),
    line(381, 81, 381, 101),
    arc(361, 101, 20, 3.14f, 0.0f),
};

constexpr std::array<LogoStroke, 4> OStrokes = ring(391, 61);

constexpr std::array RStrokes{
    line(441, 120, 441, 81),  // the stem, drawn upwards so the bowl goes on from its top
    lineTo(466, 81),
    arc(466, 91, 10, Down - Past, Up + Past),  // the right half of the bowl
    line(466, 101, 441, 101),
    line(456, 101, 480, 120),  // the leg
};

constexpr std::array VStrokes{
    line(481, 61, 500, 100),
    lineTo(501, 100),
    lineTo(520, 61),
};

constexpr std::array EStrokes{
    line(570, 81, 531, 81),
    lineTo(531, 120),
    lineTo(570, 120),
    line(531, 100, 563, 100),
};

constexpr std::array LStrokes{
    line(581, 61, 581, 100),
    lineTo(620, 100),
};

}  // namespace

// The word zigzags: letters 1, 3, 5 and 7 stand in the high band, 2, 4 and 6 twenty pixels lower.
const std::array<LogoLetter, 7> TitleLogo{{
    {'Q', 291, 61, 330, 100, 10, QStrokes},
    {'U', 341, 81, 381, 121, 13, UStrokes},
    {'O', 391, 61, 430, 100, 12, OStrokes},
    {'R', 441, 81, 480, 120, 11, RStrokes},
    {'V', 481, 61, 520, 100, 14, VStrokes},
    {'E', 531, 81, 570, 120, 15, EStrokes},
    {'L', 581, 61, 620, 100, 2, LStrokes},
}};

void drawTitleLogo(Screen& screen) {
    for (const LogoLetter& letter : TitleLogo) {
        for (const LogoStroke& stroke : letter.strokes) {
            switch (stroke.kind) {
                case Kind::Line:
                    screen.drawLine(stroke.x1, stroke.y1, stroke.x2, stroke.y2, letter.colour);
                    break;
                case Kind::LineTo:
                    screen.drawLineTo(stroke.x1, stroke.y1, letter.colour);
                    break;
                case Kind::Arc:
                    screen.drawArc(stroke.x1, stroke.y1, stroke.radius, letter.colour,
                                   stroke.startAngle, stroke.endAngle, 1.0f);
                    break;
            }
        }
    }
}

}  // namespace quorvel
