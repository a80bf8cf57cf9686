/*
 * Carries calls between the C++ program and the page's JavaScript: each function of the namespace
 * below hands its arguments to a JavaScript body, which reads what they point to out of the
 * program's memory. Text goes out as an address and a length, since a string_view need not end in
 * a zero byte. Text comes back as a malloc'ed UTF-8 copy, which the C++ wrapper turns into a
 * string and frees. Only the sleep suspends the program; the other calls run straight through.
 */
#include "backends/web/page_bridge.h"

#include <emscripten.h>

#include <cstdlib>

// The page (site/page/) defines these functions on its `quorvel` object before the program is
// loaded. The bodies are JavaScript, which clang-format would take apart.
// clang-format off
EM_JS(void, quorvel_show_picture, (const std::uint32_t* pixels, int left, int top, int width,
                                   int height), {
    quorvel.showPicture(HEAPU8.subarray(pixels, pixels + 640 * 350 * 4), left, top, width, height);
});
EM_JS(int, quorvel_take_key, (), {
    return quorvel.takeKey();
});
// Awaiting the promise suspends the program's whole call stack and gives the browser its event
// loop back, so the page's handlers can run, and call exported functions, before this returns.
EM_ASYNC_JS(void, quorvel_sleep, (double milliseconds), {
    await quorvel.sleep(milliseconds);
});
EM_JS(void, quorvel_note_playing, (int playing), {
    quorvel.notePlaying(playing !== 0);
});
EM_JS(void, quorvel_note_replay, (int pace, int state), {
    quorvel.noteReplay(pace, state);
});
EM_JS(void, quorvel_note_game_over, (), {
    quorvel.noteGameOver();
});
EM_JS(void, quorvel_offer_recording_to_page, (const char* fragment, int fragmentLength,
                                              const char* text, int textLength), {
    quorvel.takeRecording({fragment: UTF8ToString(fragment, fragmentLength),
                           text: UTF8ToString(text, textLength)});
});
EM_JS(void, quorvel_refuse_recording, (const char* reason, int length), {
    quorvel.takeRecording({error: UTF8ToString(reason, length)});
});
EM_JS(void, quorvel_play_tone, (int frequency, double seconds), {
    quorvel.playTone(frequency, seconds);
});
// slice copies the bytes, where subarray would only view them: the caller may clear its buffer as
// soon as this returns, as DownloadPrinter does with its form.
EM_JS(void, quorvel_offer_download, (const char* name, int nameLength, const char* bytes,
                                     int length), {
    quorvel.offerDownload(UTF8ToString(name, nameLength), HEAPU8.slice(bytes, bytes + length));
});
// Zero stands for a missing parameter, so a present but empty one still arrives, as a single
// terminator byte. lengthBytesUTF8 leaves the terminator out, hence the + 1.
EM_JS(char*, quorvel_start_time_parameter, (), {
    const text = quorvel.startTimeParameter();
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(char*, quorvel_address_fragment, (), {
    const text = quorvel.addressFragment();
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
EM_JS(void, quorvel_refuse_replay, (const char* reason, int length), {
    quorvel.refuseReplay(UTF8ToString(reason, length));
});
// The fraction of a second is kept: 13:05:09.250 gives (13 * 60 + 5) * 60 + 9 + 0.25 = 47109.25.
EM_JS(double, quorvel_local_seconds_of_day, (), {
    const now = new Date();
    return (now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds() +
        now.getMilliseconds() / 1000;
});
EM_JS(void, quorvel_note_ended, (int status), {
    quorvel.noteEnded(status);
});
// clang-format on

namespace quorvel::web::page {

// The page gets a view of the program's own memory, not a copy, and it spans 640 * 350 * 4 =
// 896000 bytes however small the area is, so the buffer must hold a whole picture.
void showPicture(const std::uint32_t* pixels, int left, int top, int width, int height) {
    quorvel_show_picture(pixels, left, top, width, height);
}

int takeKey() {
    return quorvel_take_key();
}

void sleep(double milliseconds) {
    quorvel_sleep(milliseconds);
}

void notePlaying(bool playing) {
    quorvel_note_playing(playing ? 1 : 0);
}

void noteReplay(int pace, int state) {
    quorvel_note_replay(pace, state);
}

void noteGameOver() {
    quorvel_note_game_over();
}

void offerRecording(std::string_view linkFragment, std::string_view text) {
    quorvel_offer_recording_to_page(linkFragment.data(), static_cast<int>(linkFragment.size()),
                                    text.data(), static_cast<int>(text.size()));
}

void refuseRecording(std::string_view reason) {
    quorvel_refuse_recording(reason.data(), static_cast<int>(reason.size()));
}

void playTone(int frequency, double seconds) {
    quorvel_play_tone(frequency, seconds);
}

void offerDownload(std::string_view fileName, std::string_view bytes) {
    quorvel_offer_download(fileName.data(), static_cast<int>(fileName.size()), bytes.data(),
                           static_cast<int>(bytes.size()));
}

std::optional<std::string> startTimeParameter() {
    char* text = quorvel_start_time_parameter();
    if (text == nullptr)
        return std::nullopt;
    // Copies up to the terminator, so it has to come before the free.
    std::string copy(text);
    std::free(text);
    return copy;
}

std::string addressFragment() {
    char* text = quorvel_address_fragment();
    std::string copy(text);
    std::free(text);
    return copy;
}

void refuseReplay(std::string_view reason) {
    quorvel_refuse_replay(reason.data(), static_cast<int>(reason.size()));
}

double localSecondsOfDay() {
    return quorvel_local_seconds_of_day();
}

void noteEnded(int status) {
    quorvel_note_ended(status);
}

}  // namespace quorvel::web::page
