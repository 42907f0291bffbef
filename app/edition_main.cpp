// The program of one phone edition (ZELM_EDITION names it: "pelvo", "quastel", "ombrix").
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.hpp"

// The edition is looked up first because both the option reader and the usage text depend on it;
// an unknown name ends with 2.
int main(int argc, char** argv) {
    const museum::Edition* edition = museum::FindEdition(ZELM_EDITION);
    if (!edition) return 2;
    std::vector<std::string> args(argv + 1, argv + argc);
    museum::AppOptions opts = museum::ParseOptions(args, edition);
    // Errors go before help: "--help --scene 3" ends here with 2.
    if (!opts.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", edition->program.c_str(), opts.error.c_str(),
                     museum::UsageText(edition).c_str());
        return 2;
    }
    if (opts.help) {
        std::fputs(museum::UsageText(edition).c_str(), stdout);
        return 0;
    }
    return museum::RunApplication(opts);
}
