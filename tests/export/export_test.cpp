#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "realtime/tone_synth.h"
#include "services/clock.h"
#include "tests/export/decoded_export.h"
#include "tests/support/test_machine.h"

namespace quorvel {
namespace {

using testing::RgbPicture;
using testing::ShownFrame;
using testing::TemporaryFolder;

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// One step of a replay: a wait of whole clock ticks, so that the waits of polling reads add up
// exactly as blocking reads do, then a key (none for the wait at the end).
struct Step {
    int ticks;
    std::string key;
};

double stepSeconds(const Step& step) {
    return step.ticks * TickSeconds;
}

// The steps as a recording file and, when shotFolder is given, as a headless script that takes
// a shot of the shown page at each step's start, where its wait begins: shot-0.png, ...
std::string scriptOf(double startSeconds, const std::vector<Step>& steps,
                     const std::string& shotFolder = "") {
    char line[64];
    std::snprintf(line, sizeof line, "start-time %.6f\n", startSeconds);
    std::string text = std::string("# Quorvel recording 1\n") + line;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!shotFolder.empty())
            text += "shot " + shotFolder + "/shot-" + std::to_string(i) + ".png\n";
        std::snprintf(line, sizeof line, "wait %.9f\n", stepSeconds(steps[i]));
        text += line;
        if (!steps[i].key.empty())
            text += "key " + steps[i].key + "\n";
    }
    return text;
}

// Writes the recording and the shots of the same run into the folder.
void prepare(const TemporaryFolder& folder, double startSeconds, const std::vector<Step>& steps) {
    writeFile(folder.file("replay.rec"), scriptOf(startSeconds, steps));
    writeFile(folder.file("shots.script"), scriptOf(startSeconds, steps, folder.path));
    const testing::RunResult shots = testing::runQuorvel(
        {"--headless", "--script", folder.file("shots.script"), "--printer", "/dev/null"});
    ASSERT_EQ(shots.status, 0) << shots.standardError;
}

testing::RunResult exportReplay(const TemporaryFolder& folder,
                                const std::vector<std::string>& extra) {
    std::vector<std::string> arguments{"--replay", folder.file("replay.rec")};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return testing::runQuorvel(arguments, folder.path);
}

int totalDelay(const std::vector<ShownFrame>& frames) {
    int total = 0;
    for (const ShownFrame& frame : frames)
        total += frame.delay;
    return total;
}

// The picture on view in the hundredth of a second that starts at the instant.
const RgbPicture* pictureAt(const std::vector<ShownFrame>& frames, long long hundredth) {
    long long start = 0;
    for (const ShownFrame& frame : frames) {
        if (hundredth < start + frame.delay)
            return &frame.picture;
        start += frame.delay;
    }
    return frames.empty() ? nullptr : &frames.back().picture;
}

// The title (a polling prompt), the menu and the help pages: each screen is on view from its
// step's start, to the hundredth of a second the start rounds to, however the waits' fractions
// add up; the frames' delays add up to the whole replay.
TEST(ExportFilm, EachPictureIsOnViewForItsExactTime) {
    const std::vector<Step> steps{{8, "x"}, {5, "3"}, {5, "3"}, {7, "x"}, {5, "7"}, {19, ""}};
    for (const bool square : {false, true}) {
        SCOPED_TRACE(square ? "square pixels" : "4:3");
        TemporaryFolder folder;
        prepare(folder, 43200, steps);
        std::vector<std::string> options{"--export", "film.gif", "--export", "last.png"};
        if (square)
            options.push_back("--square-pixels");
        const testing::RunResult result = exportReplay(folder, options);
        ASSERT_EQ(result.status, 0) << result.standardError;

        const std::vector<ShownFrame> frames = testing::decodeGif(folder.file("film.gif"));
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front().picture.width, 640);
        EXPECT_EQ(frames.front().picture.height, square ? 350 : 480);
        double seconds = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const RgbPicture shot =
                testing::readShot(folder.file("shot-" + std::to_string(i) + ".png"), !square);
            const long long from = std::llround(seconds * 100);
            EXPECT_TRUE(*pictureAt(frames, from) == shot) << "step " << i;
            if (i > 0) {
                EXPECT_FALSE(*pictureAt(frames, from - 1) == shot) << "step " << i;
            }
            seconds += stepSeconds(steps[i]);
        }
        EXPECT_EQ(totalDelay(frames), std::llround(seconds * 100));
        // The still is the last picture, in the film's shape.
        EXPECT_EQ(testing::readShot(folder.file("last.png"), false),
                  testing::readShot(folder.file("shot-5.png"), !square));
    }
}

std::vector<int> delaysOf(const std::vector<ShownFrame>& frames) {
    std::vector<int> delays;
    for (const ShownFrame& frame : frames)
        delays.push_back(frame.delay);
    return delays;
}

// The menu for a second, then a help page for the time given, then the next page (a polling
// prompt, which ends the run on a clock tick). A page on view for two hundredths is a frame of its
// own; one for less gives way to the next, which is shown from its moment on.
TEST(ExportFilm, APictureUnderTwoHundredthsGivesWayToTheNext) {
    const struct {
        std::string helpSeconds;
        std::vector<int> delays;
    } cases[] = {
        {"0.02", {100, 2, 101}},
        {"0.01", {100, 103}},
    };
    std::vector<RgbPicture> lastPictures;
    for (const auto& c : cases) {
        SCOPED_TRACE("help page for " + c.helpSeconds + " s");
        TemporaryFolder folder;
        writeFile(folder.file("replay.rec"), "start-time 43200\nkey x\nwait 1\nkey 3\nwait " +
                                                 c.helpSeconds + "\nkey 3\nwait 1\n");
        const testing::RunResult result = exportReplay(folder, {"--export", "film.gif"});
        ASSERT_EQ(result.status, 0) << result.standardError;
        const std::vector<ShownFrame> frames = testing::decodeGif(folder.file("film.gif"));
        EXPECT_EQ(delaysOf(frames), c.delays);
        ASSERT_FALSE(frames.empty());
        lastPictures.push_back(frames.back().picture);
    }
    EXPECT_TRUE(lastPictures.front() == lastPictures.back());
}

// A replay may last 2 hours, and not a microsecond more, nor a second: then it is refused with
// one line and status 2, and nothing is written. The menu and a help page are each on view
// for an hour, far longer than a GIF frame's delay of at most 655.35 s can hold: each is held over
// frames that change nothing, and the film lasts the whole 2 hours.
TEST(ExportLimits, TwoHoursExportAndASecondMoreIsRefused) {
    TemporaryFolder folder;
    writeFile(folder.file("hours.rec"), "start-time 43200\nkey x\nwait 3600\nkey 3\nwait 3600\n");
    const testing::RunResult result = testing::runQuorvel(
        {"--replay", "hours.rec", "--export", "film.gif", "--export", "last.png"}, folder.path);
    ASSERT_EQ(result.status, 0) << result.standardError;
    EXPECT_EQ(result.standardError, "");
    const std::vector<ShownFrame> frames = testing::decodeGif(folder.file("film.gif"));
    EXPECT_EQ(totalDelay(frames), 720000);
    EXPECT_GE(frames.size(), 12u);
    const RgbPicture* menu = pictureAt(frames, 0);
    const RgbPicture* help = pictureAt(frames, 360000);
    ASSERT_TRUE(menu != nullptr && help != nullptr);
    EXPECT_FALSE(*menu == *help);
    EXPECT_TRUE(*pictureAt(frames, 359999) == *menu);
    EXPECT_TRUE(*pictureAt(frames, 719999) == *help);
    EXPECT_TRUE(testing::readShot(folder.file("last.png"), false) == *help);

    for (const std::string longer : {"3600.000001", "3601"}) {
        writeFile(folder.file("longer.rec"),
                  "start-time 43200\nkey x\nwait 3600\nkey 3\nwait " + longer + "\n");
        const std::string before = testing::commandOutput("ls -A " + folder.path);
        const testing::RunResult refused = testing::runQuorvel(
            {"--replay", "longer.rec", "--export", "more.gif", "--export", "more.png"},
            folder.path);
        EXPECT_EQ(refused.status, 2) << longer;
        EXPECT_EQ(refused.standardError,
                  "quorvel: longer.rec: the replay lasts more than the 2 hours an export may "
                  "hold\n");
        EXPECT_EQ(testing::commandOutput("ls -A " + folder.path), before) << longer;
    }
}

struct LoggedTone {
    double startSeconds;
    int frequency;
    double ticks;
};

// The tone log's lines, each start as an offset from the run's first instant. The log keeps
// microseconds; a tone starts on a clock tick or where the one before it ended, and is put back
// there exactly, as the sample it starts at can depend on less than a microsecond.
std::vector<LoggedTone> readToneLog(const std::string& path, double startSeconds) {
    const double origin = std::floor(startSeconds / TickSeconds) * TickSeconds;
    std::vector<LoggedTone> tones;
    std::istringstream lines(testing::readFile(path));
    double end = -1;
    for (LoggedTone tone{}; lines >> tone.startSeconds >> tone.frequency >> tone.ticks;) {
        const double logged = tone.startSeconds - origin;
        const double tick = std::round(logged / TickSeconds) * TickSeconds;
        if (std::abs(tick - logged) < 1e-6)
            tone.startSeconds = tick;
        else if (std::abs(end - logged) < 1e-6)
            tone.startSeconds = end;
        else
            tone.startSeconds = logged;
        end = tone.startSeconds + std::llround(tone.ticks * 1e6) / 1e6 * TickSeconds;
        tones.push_back(tone);
    }
    return tones;
}

// The window's synthesis of the logged tones, that many samples of it.
std::vector<std::int16_t> synthesisOf(const std::vector<LoggedTone>& tones, std::size_t count) {
    realtime::ToneSynth synth(48000, 0);
    for (const LoggedTone& tone : tones) {
        synth.queue(tone.frequency, tone.ticks * TickSeconds,
                    std::llround(tone.startSeconds * 1e9));
    }
    std::vector<std::int16_t> samples(count);
    synth.render(samples, 0);
    return samples;
}

double lastToneEnd(const std::vector<LoggedTone>& tones) {
    double end = 0;
    for (const LoggedTone& tone : tones)
        end = std::max(end, tone.startSeconds + tone.ticks * TickSeconds);
    return end;
}

double replaySeconds(const std::vector<Step>& steps) {
    double length = 0;
    for (const Step& step : steps)
        length += stepSeconds(step);
    return length;
}

// A game steered left and right, a fall tick every fourth clock tick, then a last wait of that
// many ticks. Started at this time of day, it deals digits that clear triples after 15 s.
constexpr double FallingGameStart = 50000;
std::vector<Step> fallingGame(int lastTicks) {
    std::vector<Step> steps{{8, "x"}, {5, "1"}};
    for (int i = 0; i < 12; ++i)
        steps.push_back({7 + i % 5, i % 3 == 0 ? "RIGHT" : "LEFT"});
    steps.push_back({lastTicks, ""});
    return steps;
}

// The runs of tones the log holds: tones that start where the one before ended, as [start, end)
// in seconds, with how many tones each has.
struct ToneRun {
    double start;
    double end;
    int tones;
};
std::vector<ToneRun> runsOf(const std::vector<LoggedTone>& tones) {
    std::vector<ToneRun> runs;
    for (const LoggedTone& tone : tones) {
        const double end = tone.startSeconds + tone.ticks * TickSeconds;
        if (!runs.empty() && std::abs(tone.startSeconds - runs.back().end) < 1e-6) {
            runs.back().end = end;
            ++runs.back().tones;
        } else {
            runs.push_back({tone.startSeconds, end, 1});
        }
    }
    return runs;
}

// A game with falling ticks and a cleared triple: the sound file holds the window's synthesis of
// the tones the run logs, each at its own sample, and the film shows every picture that the game
// shows where it waits, in order. The FLAC holds the same samples as the WAV.
TEST(ExportSound, IsTheWindowsSynthesisOfTheRunsTones) {
    TemporaryFolder folder;
    const std::vector<Step> steps = fallingGame(400);
    prepare(folder, FallingGameStart, steps);
    const testing::RunResult result =
        exportReplay(folder, {"--export", "game.wav", "--export", "game.gif", "--export",
                              "game.flac", "--tones", folder.file("tones")});
    ASSERT_EQ(result.status, 0) << result.standardError;

    const std::vector<LoggedTone> tones = readToneLog(folder.file("tones"), FallingGameStart);
    ASSERT_GT(std::count_if(tones.begin(), tones.end(),
                            [](const LoggedTone& tone) { return tone.frequency != 150; }),
              20);
    const testing::Sound sound = testing::readWav(folder.file("game.wav"));
    EXPECT_EQ(sound.sampleRate, 48000);
    EXPECT_EQ(sound.channels, 1);
    ASSERT_GE(sound.samples.size(),
              static_cast<std::size_t>(std::max(replaySeconds(steps), lastToneEnd(tones)) * 48000));
    EXPECT_TRUE(sound.samples == synthesisOf(tones, sound.samples.size()));
    const testing::Sound flac = testing::readFlac(folder.file("game.flac"));
    EXPECT_EQ(flac.sampleRate, 48000);
    EXPECT_EQ(flac.channels, 1);
    EXPECT_TRUE(flac.samples == sound.samples);

    const std::vector<ShownFrame> frames = testing::decodeGif(folder.file("game.gif"));
    std::size_t next = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const RgbPicture shot =
            testing::readShot(folder.file("shot-" + std::to_string(i) + ".png"), true);
        while (next < frames.size() && !(frames[next].picture == shot))
            ++next;
        EXPECT_LT(next, frames.size()) << "the picture at step " << i << " is not in order";
    }
}

// Every run of tones, a fall tick or a sweep of 81 (after its tick), sounds to the sample its last
// tone's end gives and then fades out over a millisecond: 47 samples after the end still sound,
// none after that.
TEST(ExportSound, EveryRunOfTonesEndsWhereTheLogSays) {
    TemporaryFolder folder;
    const std::vector<Step> steps = fallingGame(400);
    prepare(folder, FallingGameStart, steps);
    const testing::RunResult result =
        exportReplay(folder, {"--export", "game.wav", "--tones", folder.file("tones")});
    ASSERT_EQ(result.status, 0) << result.standardError;
    const std::vector<ToneRun> runs = runsOf(readToneLog(folder.file("tones"), FallingGameStart));
    ASSERT_TRUE(std::any_of(runs.begin(), runs.end(), [](const ToneRun& run) {
        return run.tones > 80;
    })) << "no sweep";
    const testing::Sound sound = testing::readWav(folder.file("game.wav"));
    for (const ToneRun& run : runs) {
        SCOPED_TRACE("the run of " + std::to_string(run.tones) + " at " +
                     std::to_string(run.start) + " s");
        const auto end = static_cast<std::size_t>(std::llround(run.end * 48000));
        ASSERT_LT(end + 60, sound.samples.size());
        const auto sounding = [&](std::size_t from, std::size_t to) {
            return std::any_of(sound.samples.begin() + from, sound.samples.begin() + to,
                               [](std::int16_t s) { return s != 0; });
        };
        // Within a sample of the end.
        EXPECT_TRUE(sounding(end + 40, end + 46));
        EXPECT_FALSE(sounding(end + 48, end + 60));
    }
}

// The run ends as a fall tick starts, late in a tenth of a second: the sound goes on to the
// tone's end, into the next tenth, though the run is over. --volume scales every sample (half
// the level is half of each, to the rounding) and 0 is silence, every sample 0, of the same
// length.
TEST(ExportSound, HoldsTheLastToneToItsEndAtTheLevelAsked) {
    TemporaryFolder folder;
    const std::vector<Step> steps = fallingGame(11);
    writeFile(folder.file("replay.rec"), scriptOf(FallingGameStart, steps));
    const testing::RunResult result =
        exportReplay(folder, {"--export", "full.wav", "--tones", folder.file("tones")});
    ASSERT_EQ(result.status, 0) << result.standardError;
    const std::vector<LoggedTone> tones = readToneLog(folder.file("tones"), FallingGameStart);
    const double end = lastToneEnd(tones);
    ASSERT_GT(end, std::ceil(replaySeconds(steps) * 10) / 10);
    const testing::Sound full = testing::readWav(folder.file("full.wav"));
    ASSERT_GE(full.samples.size(), static_cast<std::size_t>(std::ceil(end * 48000)));
    EXPECT_TRUE(full.samples == synthesisOf(tones, full.samples.size()));

    for (const int volume : {50, 0}) {
        SCOPED_TRACE("--volume " + std::to_string(volume));
        const testing::RunResult scaled =
            exportReplay(folder, {"--export", "scaled.wav", "--volume", std::to_string(volume)});
        ASSERT_EQ(scaled.status, 0) << scaled.standardError;
        const testing::Sound sound = testing::readWav(folder.file("scaled.wav"));
        ASSERT_EQ(sound.samples.size(), full.samples.size());
        // Silence is exact; a level between rounds each sample on its own.
        const double allowed = volume == 0 ? 0 : 1;
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < sound.samples.size(); ++i) {
            if (std::abs(sound.samples[i] - full.samples[i] * volume / 100.0) > allowed)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u);
    }
}

// What the folder holds, one name a line, hidden files too.
std::string listing(const std::string& folder) {
    return testing::commandOutput("ls -A " + folder);
}

// A command line the export cannot carry out is refused with one line, status 2, before the game
// runs; a file that cannot be written is one line and status 1. Either way no file is left under
// any name given (an existing one stays as it was), nor beside it.
TEST(ExportFailure, LeavesNoFileBehind) {
    TemporaryFolder folder;
    prepare(folder, 43200, {{8, "x"}, {5, ""}});
    writeFile(folder.file("old.gif"), "the old film");
    std::filesystem::create_directory(folder.file("folder.gif"));
    const std::string before = listing(folder.path);
    const struct {
        std::vector<std::string> files;
        int status;
        std::string line;
    } cases[] = {
        {{"film.gif", "notes.txt"},
         2,
         "quorvel: --export notes.txt: not a file this can write; name it .gif, .wav, .flac, "
         ".png or .rec"},
        {{"film"},
         2,
         "quorvel: --export film: not a file this can write; name it .gif, .wav, .flac, .png or "
         ".rec"},
        {{"old.gif", "./sub/../old.gif"},
         2,
         "quorvel: --export ./sub/../old.gif: that file is named twice"},
        {{"new.png", "./new.png"}, 2, "quorvel: --export ./new.png: that file is named twice"},
        {{"old.gif", "missing/sound.wav"},
         1,
         "quorvel: export error: cannot write missing/sound.wav: No such file or directory"},
        {{"old.gif", "folder.gif"},
         1,
         "quorvel: export error: cannot write folder.gif: Is a directory"},
        {{"old.gif", "old.gif/still.png"},
         1,
         "quorvel: export error: cannot write old.gif/still.png: Not a directory"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> options;
        for (const std::string& file : c.files)
            options.insert(options.end(), {"--export", file});
        const testing::RunResult result = exportReplay(folder, options);
        EXPECT_EQ(result.status, c.status) << c.line;
        EXPECT_EQ(result.standardError, c.line + "\n");
        EXPECT_EQ(listing(folder.path), before) << c.line;
        EXPECT_TRUE(testing::readFile(folder.file("old.gif")) == "the old film") << c.line;
    }
}

// A recording from a stranger names no file: its shot lines are dropped, its printed forms go
// nowhere unless --printer says where, and one that would run for hours (or a code that is not
// one) writes nothing at all.
TEST(ExportFailure, AStrangersRecordingWritesOnlyWhatWasAsked) {
    TemporaryFolder folder;
    const std::string shotPath = folder.file("taken.png");
    // The contribution screen's print key, then a shot.
    writeFile(folder.file("prints.rec"),
              "start-time 43200\nkey x 4 P\nshot " + shotPath + "\nwait 1\nkey ESC\nwait 0.5\n");
    writeFile(folder.file("endless.rec"), "start-time 43200\nkey x\nwait 80000\nkey 1\n");
    const std::string before = listing(folder.path);
    const struct {
        std::string source;
        int status;
        std::string line;
    } cases[] = {
        {folder.file("prints.rec"), 0, ""},
        {folder.file("endless.rec"), 2,
         "quorvel: " + folder.file("endless.rec") +
             ": the replay lasts more than the 2 hours an export may hold"},
        {"#replay=Q1.a/../../out", 2, ""},
        {"Q1.shot_taken.png", 2, ""},
    };
    for (const auto& c : cases) {
        const testing::RunResult result = testing::runQuorvel(
            {"--replay", c.source, "--export", "out.gif", "--export", "out.wav"}, folder.path);
        EXPECT_EQ(result.status, c.status) << c.source << ": " << result.standardError;
        if (!c.line.empty()) {
            EXPECT_EQ(result.standardError, c.line + "\n");
        }
        EXPECT_EQ(std::count(result.standardError.begin(), result.standardError.end(), '\n'),
                  c.status == 0 ? 0 : 1);
        const std::string expected =
            c.status == 0 ? "endless.rec\nout.gif\nout.wav\nprints.rec\n" : before;
        EXPECT_EQ(listing(folder.path), expected) << c.source;
        std::filesystem::remove(folder.file("out.gif"));
        std::filesystem::remove(folder.file("out.wav"));
    }
}

// A file the export replaces takes the new file by a rename, as mv would: also one that is
// read-only, in a folder the export may write to. It is then the new file, with the new file's
// permissions, not the old one written over.
TEST(ExportReplacing, AReadOnlyFileIsReplacedAsMvWould) {
    TemporaryFolder folder;
    writeFile(folder.file("replay.rec"), scriptOf(43200, {{8, "x"}, {5, ""}}));
    writeFile(folder.file("kept.rec"), "the old recording");
    std::filesystem::permissions(folder.file("kept.rec"), std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    const testing::RunResult result =
        exportReplay(folder, {"--export", "kept.rec", "--export", "fresh.rec"});
    ASSERT_EQ(result.status, 0) << result.standardError;
    const std::string fresh = testing::readFile(folder.file("fresh.rec"));
    EXPECT_TRUE(fresh.starts_with("# Quorvel recording 1"));
    EXPECT_EQ(testing::readFile(folder.file("kept.rec")), fresh);
    EXPECT_EQ(std::filesystem::status(folder.file("kept.rec")).permissions(),
              std::filesystem::status(folder.file("fresh.rec")).permissions());
    EXPECT_EQ(listing(folder.path), "fresh.rec\nkept.rec\nreplay.rec\n");
}

// An export stopped by a signal half way leaves no file beside the names it was given. The tone
// log goes to a FIFO of one page that the test stops reading after the first line: the run is then
// held up before its end, so the signal comes while the files are still being made.
TEST(ExportFailure, AnExportStoppedHalfWayLeavesNoFile) {
    TemporaryFolder folder;
    std::vector<Step> steps{{8, "x"}, {5, "1"}, {800, ""}};
    prepare(folder, 50000, steps);
    const std::string fifo = folder.file("tones");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(fcntl(reader, F_SETPIPE_SZ, 4096), 0);
    const std::string before = listing(folder.path);

    std::vector<std::string> words{testing::quorvelBinary(),
                                   "--replay",
                                   folder.file("replay.rec"),
                                   "--export",
                                   folder.file("film.gif"),
                                   "--export",
                                   folder.file("sound.wav"),
                                   "--tones",
                                   fifo};
    std::vector<char*> argv = testing::nullTerminated(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, folder.file("errors").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The first tone: the files are made and the game is running.
    pollfd ready{reader, POLLIN, 0};
    ASSERT_EQ(poll(&ready, 1, 30'000), 1);
    char line[64];
    ASSERT_GT(read(reader, line, sizeof line), 0);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    close(reader);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(testing::readFile(folder.file("errors")),
              "quorvel: export stopped; nothing more was written\n");
    std::filesystem::remove(folder.file("errors"));
    EXPECT_EQ(listing(folder.path), before);
}

}  // namespace
}  // namespace quorvel
