#pragma once
// Runs the museum binary as a user would and collects what it prints.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

struct ZelmRun {
    int code = -1;
    std::string output;
    bool has(const std::string& s) const { return output.find(s) != std::string::npos; }
};

// A shell command (its standard error joined to its output).
inline ZelmRun RunShell(const std::string& command) {
    const std::string cmd = command + " 2>&1";
    ZelmRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline ZelmRun RunZelm(const std::string& args, const std::string& env = "") {
    return RunShell("ZELM_QUIET=0 " + env + " " + std::string(ZELM_BINARY) + " " + args);
}

// Where the last of `lines` ends when they all stand in `output` in this order; on the first
// that does not, `missing` gets it and the answer is npos.
inline std::size_t FindInOrder(const std::string& output, const std::vector<std::string>& lines, std::string& missing) {
    std::size_t at = 0;
    for (const auto& line : lines) {
        const std::size_t found = output.find(line, at);
        if (found == std::string::npos) {
            missing = line;
            return std::string::npos;
        }
        at = found + line.size();
    }
    return at;
}

}  // namespace testsupport
