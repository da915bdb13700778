#pragma once
#include "main/CommandLine.h"

namespace tw {

/// Builds the engine for the options, runs the game and returns the process's exit code.
int Run(const Options& options);

}  // namespace tw
