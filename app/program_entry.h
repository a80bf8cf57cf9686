#pragma once

#include "app/command_line.h"

namespace quorvel {

// Every program of the game reads the same command line, prints its help and version, shares
// and runs headless alike; they differ in what showing the window and exporting a replay mean
// to them, which each program's main names here.
struct ProgramEntries {
    // Neither headless, nor an export, nor sharing: the window, or a replay watched in it.
    int (*window)(const CommandLine& commandLine);
    // --replay SOURCE --export FILE...
    int (*exportReplay)(const CommandLine& commandLine);
};

// Reads the command line and runs what it asks for; returns the exit status. Ctrl+C, a polite
// kill and a hang-up end the program at once with status 0, and running out of memory is one
// line and status 1.
int runCommandLine(int argc, char** argv, const ProgramEntries& entries);

}  // namespace quorvel
