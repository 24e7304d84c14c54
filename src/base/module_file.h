#pragma once
// The program's own modules (sound, printing, SVG), which it loads when first needed so that a
// start does not load the libraries behind them. No Qt: the sound layer loads one too.
#include <string>

namespace modules {

// Opens the module `fileName` from the first place that has it: beside the running program (the
// build's layout), in lib/tavlo of an installed program, then `builtPath`, where this build made
// it (tests run from other folders). Null when none can be opened, with `error` saying why.
// A module opened here is never closed: what it makes may live until the program ends.
void* OpenModule(const char* fileName, const char* builtPath, std::string& error);

// The entry point `name` of `module`, or null with `error` saying why.
void* EntryPoint(void* module, const char* name, std::string& error);

}  // namespace modules
