/*
 * Reads the command line, prints an error with the usage (exit code 2) or the help (0), and
 * otherwise returns what RunApplication gives.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    museum::AppOptions opts = museum::ParseOptions(args);
    if (!opts.error.empty()) {
        std::fprintf(stderr, "zelm: %s\n%s", opts.error.c_str(), museum::UsageText().c_str());
        return 2;
    }
    if (opts.help) {
        std::fputs(museum::UsageText().c_str(), stdout);
        return 0;
    }
    return museum::RunApplication(opts);
}
