#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "recording/replay_link.h"

namespace quorvel::recording {
namespace {

// The link a program writes is the link every reader reads back, wherever it is put.
TEST(ReplayLink, ReadsBackTheCodeOfEveryLinkItWrites) {
    const std::string fragment = replayFragment("Q1.abc");
    EXPECT_EQ(fragment, "#replay=Q1.abc");
    for (const std::string& link :
         {fragment, "https://host/games/quorvel/" + fragment, "http://127.0.0.1:8080/" + fragment})
        EXPECT_EQ(codeInLink(link), "Q1.abc") << link;
}

// Only the fragment's own code counts: what follows an '&' is another field, and a text without
// the mark is no link (a file name or a bare code).
TEST(ReplayLink, TakesTheCodeUpToTheNextFieldAndNothingElse) {
    struct Case {
        std::string_view text;
        std::optional<std::string_view> code;
    };
    for (const Case& c :
         {Case{"#replay=Q1.x&speed=2", "Q1.x"}, Case{"#replay=&x", ""}, Case{"#replay=", ""},
          Case{"a#replay=Q1.y#replay=z", "Q1.y#replay=z"}, Case{"game.rec", std::nullopt},
          Case{"Q1.abc", std::nullopt}, Case{"#replay", std::nullopt}})
        EXPECT_EQ(codeInLink(c.text), c.code) << c.text;
}

}  // namespace
}  // namespace quorvel::recording
