#include "platform/recording/recording_text.h"

#include "platform/decimal_printing.h"
#include "platform/recording/recording_keys.h"

namespace quorvel::recording {

std::string recordingText(const Recording& recording) {
    std::string text = std::string(TextHeader) + " (replay it with: quorvel --replay FILE)\n";
    // The middle of the starting tick, so that reading it back rounds down to the same tick.
    text += "start-time " +
            fixedText((static_cast<double>(recording.startTick) + 0.5) * TickSeconds, 6) + "\n";
    for (const Step& step : recording.steps) {
        // Nine decimals bring a wait back to the same millionth of a tick.
        if (step.waitUnits > 0) {
            text += "wait " +
                    fixedText(static_cast<double>(step.waitUnits) / UnitsPerTick * TickSeconds, 9) +
                    "\n";
        }
        if (!step.key.empty())
            text += "key " + keyName(step.key).value_or("?") + "\n";
    }
    return text;
}

}  // namespace quorvel::recording
