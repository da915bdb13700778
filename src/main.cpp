// Command line -> engine -> scene 0.
#include <cstdio>

#include "main/CommandLine.h"
#include "main/Run.h"

int main(int argc, char** argv) {
    tw::Options options;
    std::string error;
    if (!tw::ParseCommandLine(argc, argv, options, error)) {
        if (!error.empty()) {
            std::fprintf(stderr, "tapway: %s (see tapway --help)\n", error.c_str());
            return 2;
        }
        std::fputs(tw::HelpText(), stdout);
        return 0;
    }
    return tw::Run(options);
}
