/*
 * Writes a replay to the files named with --export by playing it once, without a window. The names
 * are checked and the recording loaded first, so mistakes there end with status 2 before a file is
 * made. The recording then becomes a headless script, and a ReplayCapture on the machine feeds
 * films and sounds while the game runs. Pictures and recordings are written after the run, and all
 * files are committed together at the end.
 */
#include "app/run_export.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/error_line.h"
#include "app/run_program.h"
#include "backends/export/export_file.h"
#include "backends/export/gif_film.h"
#include "backends/export/replay_capture.h"
#include "backends/export/sound_file.h"
#include "backends/headless/headless_machine.h"
#include "machine/drawing_command_system.h"
#include "machine/executable_location.h"
#include "machine/output_file.h"
#include "machine/png_writer.h"
#include "recording/recording_source.h"
#include "recording/recording_text.h"
#include "services/excerpt.h"
#include "services/program_end.h"
#include "services/screen.h"
#include "services/start_time.h"

namespace quorvel {

namespace {

enum class ExportKind { Film, Sound, LosslessSound, Picture, Recording };

// A wanted file as the user named it, with the kind its ending chose. In runExport its index also
// finds the matching entry in files, films and sounds.
struct Export {
    std::string path;
    ExportKind kind;
};

// Judges by the name alone, in either case: "game.GIF" is a film, while "game.gif.bak" and "game."
// give nothing.
std::optional<ExportKind> kindOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // A slash after the last dot means the dot belongs to a directory, as in "out.d/game", so the
    // file has no ending.
    if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos)
        return std::nullopt;
    std::string ending(path.substr(dot + 1));
    // tolower is undefined for negative values, hence the unsigned char.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ending == "gif")
        return ExportKind::Film;
    if (ending == "wav")
        return ExportKind::Sound;
    if (ending == "flac")
        return ExportKind::LosslessSound;
    if (ending == "png")
        return ExportKind::Picture;
    if (ending == "rec")
        return ExportKind::Recording;
    return std::nullopt;
}

// The export program lives beside the drawing commands.
std::string ownDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? drawingCommandsDirectory() : self.parent_path().string();
}

// Printed forms go only where --printer says: the export writes no file it was not asked for.
std::string printerPath(const CommandLine& commandLine) {
    // The field holds a default name when --printer is absent, so it cannot tell whether the
    // option was given; the raw arguments can.
    for (const std::string& argument : commandLine.arguments) {
        if (argument == "--printer" || argument.starts_with("--printer="))
            return commandLine.printerPath;
    }
    return "/dev/null";
}

// The still has the film's shape: the window's 640 x 480, each page row repeated as it shows it,
// or the page's own 640 x 350 with square pixels. The screenshot writer names the file it was
// handed, which is the one beside the export's name.
void writePicture(exports::ExportFile& file, std::span<const Colour, PageBytes> picture,
                  bool squarePixels) {
    try {
        if (squarePixels) {
            writePagePng(file.temporaryPath(), picture);
        } else {
            const std::vector<Colour> tall = exports::windowRows(picture);
            writePalettePng(file.temporaryPath(), ScreenWidth, exports::WindowHeight, tall);
        }
    } catch (const FatalError& failure) {
        // The writer's message names the temporary file, which the user never asked for. Cutting
        // the prefix leaves just the reason; if the writer's wording changes, the prefix no longer
        // matches and the whole message is passed on.
        const std::string message = failure.what();
        const std::string prefix = "screenshot error: cannot write " + file.temporaryPath() + ": ";
        file.fail(message.starts_with(prefix) ? message.substr(prefix.size()) : message);
    }
}

void writeRecording(exports::ExportFile& file, const recording::Recording& recording) {
    // writeWhole returns 0 on success, otherwise a code that outputFailureReason puts into words.
    if (int failure = writeWhole(file.descriptor(), recording::recordingText(recording)))
        file.fail(outputFailureReason(failure));
}

}  // namespace

int runExport(const CommandLine& commandLine) {
    std::vector<Export> exports;
    // The exportTarget of each path accepted so far, compared instead of the spelling the user
    // typed.
    std::vector<std::string> keys;
    for (const std::string& path : commandLine.exportPaths) {
        const std::optional<ExportKind> kind = kindOf(path);
        if (!kind) {
            printErrorLine("quorvel: --export " + path +
                           ": not a file this can write; name it .gif, .wav, .flac, .png or .rec");
            return 2;
        }
        // Two names of one file would race to replace it.
        const std::string key = exports::exportTarget(path);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            printErrorLine("quorvel: --export " + path + ": that file is named twice");
            return 2;
        }
        keys.push_back(key);
        exports.push_back({path, *kind});
    }
    recording::Recording recording;
    try {
        recording = loadRecordingSource(commandLine.replaySource);
    } catch (const recording::RecordingError& error) {
        printErrorLine("quorvel: " + error.message);
        return 2;
    }
    // Built here because it serves twice: for the recorded length below, and after the run if the
    // capture overran.
    const std::string tooLong = "quorvel: " + excerpt(commandLine.replaySource) +
                                ": the replay lasts more than the 2 hours an export may hold";
    if (recording::totalUnits(recording) > exports::LongestExportUnits) {
        printErrorLine(tooLong);
        return 2;
    }

    headless::HeadlessOptions options;
    try {
        // The headless machine plays scripts, so the recording is written out as text and parsed
        // back as one.
        options.script = scripts::parseScript(recording::recordingText(recording), "replay");
    } catch (const scripts::ScriptError& error) {
        printErrorLine("quorvel: " + error.message);
        return 2;
    }
    options.startSeconds = options.script.startSeconds.value_or(DefaultStartSeconds);
    options.printerPath = printerPath(commandLine);
    options.tonesPath = commandLine.tonesPath;
    options.toolsDirectory = ownDirectory();
    return reportingFailures([&] {
        requireDrawingCommands(options.toolsDirectory);
        // Every file is made before the game runs, so a name that cannot be written is told at
        // once; each takes its name only when all are whole.
        exports::ExportFile::removeWhenInterrupted();
        // Declared before the films and sounds, so destroyed after them: they write to descriptors
        // taken from these files.
        std::vector<std::unique_ptr<exports::ExportFile>> files;
        for (const Export& wanted : exports)
            files.push_back(std::make_unique<exports::ExportFile>(wanted.path));
        // options is moved from here and must not be read afterwards.
        headless::HeadlessMachine machine(std::move(options));
        exports::ReplayCapture capture(machine, exports::LongestExportUnits);
        // Both vectors are as long as exports and stay null where the kind differs: for a .gif and
        // then a .wav, films holds a film and null, sounds null and a sound.
        std::vector<std::unique_ptr<exports::GifFilm>> films(exports.size());
        std::vector<std::unique_ptr<exports::SoundFile>> sounds(exports.size());
        for (std::size_t i = 0; i < exports.size(); ++i) {
            if (exports[i].kind == ExportKind::Film) {
                films[i] = std::make_unique<exports::GifFilm>(
                    files[i]->descriptor(), exports[i].path, commandLine.squarePixels);
                capture.filmTo(*films[i]);
            } else if (exports[i].kind == ExportKind::Sound ||
                       exports[i].kind == ExportKind::LosslessSound) {
                // Without --volume the sound is written at 100; the level the window remembers is
                // not looked up.
                sounds[i] = std::make_unique<exports::SoundFile>(
                    files[i]->descriptor(), exports[i].path,
                    exports[i].kind == ExportKind::Sound ? exports::SoundFormat::Wav
                                                         : exports::SoundFormat::Flac,
                    commandLine.volume.value_or(100));
                capture.soundTo(*sounds[i]);
            }
        }
        // Films and sounds must be attached to the capture before this, as the game is played only
        // once.
        const int status = runProgram(machine.platform());
        // Tested before status, so that an overrun gets its own message whatever the run returned.
        if (capture.overran()) {
            printErrorLine(tooLong);
            return 2;
        }
        // Leaving here skips commitAll, so a failed run puts no file in place.
        if (status != 0)
            return status;
        for (std::size_t i = 0; i < exports.size(); ++i) {
            exports::ExportFile& file = *files[i];
            switch (exports[i].kind) {
                case ExportKind::Film:
                    // Films and sounds are closed with the same length, the capture's, so that
                    // they match.
                    films[i]->finish(capture.seconds());
                    break;
                case ExportKind::Sound:
                case ExportKind::LosslessSound:
                    sounds[i]->finish(capture.seconds());
                    break;
                case ExportKind::Picture:
                    writePicture(file, capture.lastPicture(), commandLine.squarePixels);
                    break;
                case ExportKind::Recording:
                    // Writes the recording as it was loaded; nothing in it comes from the run.
                    writeRecording(file, recording);
                    break;
            }
        }
        // Borrowed pointers: files still owns the exports.
        std::vector<exports::ExportFile*> whole;
        for (const auto& file : files)
            whole.push_back(file.get());
        exports::commitAll(whole);
        return 0;
    });
}

}  // namespace quorvel
