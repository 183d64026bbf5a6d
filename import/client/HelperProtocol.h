#pragma once
// How a program and the import helper ("pinxel-import") talk:
//
//   pinxel-import --name NAME [--detail N] [--kind K]
//   pinxel-import --name NAME --pack [--raw [--threshold T] [--keep-colours]] [--kind K] [--edition E] [--size WxH]
//
// Standard input is a sealed copy of the image file's bytes (a file in memory no one can
// change; the readers seek in it), never the family's own file. NAME is the file's name for messages (and tells an SVG
// by its ending). On success the helper writes the bytes of the finished picture file to standard output and exits 0;
// standard error then holds warnings, one per line (pinx pack's line check). On failure standard error holds the Czech
// message for the family (UTF-8) and the exit status says the kind of problem. The caller sets the limits before the
// helper starts (import/client/ImportHelper.h); the helper itself filters its system calls once started.

namespace pinxel::helper {

constexpr int ExitDone = 0;
// Status 1 is not the helper's: a library that ends the process on its own (out of memory
// while it loads, before the helper runs) uses it, with its own text, and the caller takes
// that for a crash.
constexpr int ExitFailed = 4;        // any other error; the message is on standard error
constexpr int ExitUsage = 2;         // arguments the helper does not know
constexpr int ExitOutOfMemory = 3;   // the address-space limit was reached
constexpr int ExitProblemBase = 10;  // + ImportProblem (import/writer/ImportError.h): the image was refused
constexpr int ExitNotStarted = 127;  // the helper program could not be started

inline constexpr char ProgramName[] = "pinxel-import";

// No image a family brings is a larger file (the helper's reader refuses it as well).
constexpr long long MostInputBytes = 512LL * 1024 * 1024;

}  // namespace pinxel::helper
