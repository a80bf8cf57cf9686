#pragma once

#include "app/command_line.h"

namespace quorvel {

// The window and the export are programs of their own beside the drawing commands, which quorvel
// becomes for them: so a headless run never loads the display, sound, picture and sound-file
// libraries (SDL and the fifty-odd libraries it brings, giflib, libsndfile and its codecs) that
// only those use. The command line, already checked, goes on as it is. They return only when the
// program cannot be started, with the status.
int startWindowProgram(const CommandLine& commandLine);
int startExportProgram(const CommandLine& commandLine);

}  // namespace quorvel
