/*
 * Answers each key read from the script: first with queued keys, then with what is left of a wait,
 * and only then by running the next command and looking again. The loop ends with a key, an empty
 * answer to a poll, or the end of the program.
 */
#include "backends/headless/script_key_source.h"

#include <algorithm>

#include "machine/png_writer.h"
#include "page/page_screen.h"
#include "services/program_end.h"

namespace quorvel::headless {

using scripts::firstKey;
using scripts::QueueKeys;
using scripts::ScriptCommand;
using scripts::Shot;
using scripts::Wait;

ScriptKeySource::ScriptKeySource(scripts::Script script, VirtualTimeline& timeline,
                                 const PageScreen& screen)
    : script_(std::move(script)), timeline_(timeline), screen_(screen) {}

std::optional<std::string> ScriptKeySource::takeKey(KeyWait wait) {
    for (;;) {
        if (!queue_.empty()) {
            // The key views the script's own text, so it stays valid once the queue has moved past
            // it.
            const std::string_view key = firstKey(queue_);
            queue_.remove_prefix(key.size());
            return std::optional<std::string>(std::in_place, key);
        }
        if (waitRemaining_ > 0) {
            if (wait == KeyWait::Block) {
                timeline_.advanceBy(waitRemaining_);
                waitRemaining_ = 0;
                continue;
            }
            // One tick per empty poll, landing on the tick boundary so the clock moves by one.
            long long before = timeline_.now();
            // With 2.3 ticks on the clock and a wait of one tick, the first poll goes to tick 3
            // and leaves 0.3; the second goes to tick 4, and the remainder stops at 0 instead of
            // falling below it.
            timeline_.advanceTo((timeline_.wholeTicks() + 1) * VirtualTimeline::UnitsPerTick);
            waitRemaining_ = std::max(0LL, waitRemaining_ - (timeline_.now() - before));
            return std::nullopt;
        }
        if (next_ == script_.commands.size()) {
            // The game waits for a key here, and its page is on view, for a moment of no length.
            timeline_.noteWait();
            throw ProgramEnd{0};
        }
        runNextCommand();
    }
}

void ScriptKeySource::runNextCommand() {
    const ScriptCommand& command = script_.commands[next_++];
    if (const auto* keys = std::get_if<QueueKeys>(&command)) {
        // This replaces the queue, which loses no keys because takeKey comes here only when it is
        // empty.
        queue_ = keys->keys;
    } else if (const auto* pause = std::get_if<Wait>(&command)) {
        waitRemaining_ = std::llround(pause->seconds / TickSeconds * VirtualTimeline::UnitsPerTick);
    } else if (const auto* shot = std::get_if<Shot>(&command)) {
        writePagePng(shot->path,
                     shot->page ? screen_.pagePixels(*shot->page) : screen_.shownPixels());
    } else {
        throw ProgramEnd{0};
    }
}

}  // namespace quorvel::headless
