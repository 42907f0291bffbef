/*
 * Gives a test its own data folder and small helpers to write, read and list files in it. Create
 * the TempFolder before any code that uses the persistent path.
 */
#pragma once
// A fresh persistent data folder for one test, removed afterwards.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/application.hpp"

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        // A writable array, because mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/zelm-settings-XXXXXX";
        path = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(path.string());
    }
    ~TempFolder() {
        // The error code keeps remove_all from throwing out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    // Names of the files in a folder (relative to this one) that end with `suffix`.
    std::vector<std::string> list(const std::string& sub = "", const std::string& suffix = "") const {
        std::vector<std::string> out;
        std::error_code ec;
        // A missing folder sets ec and gives an empty list.
        for (auto& e : std::filesystem::directory_iterator(path / sub, ec)) {
            std::string n = e.path().filename().string();
            // The size test comes first, since the subtraction would wrap for names shorter than
            // the suffix.
            if (e.is_regular_file() && n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(n);
        }
        // Directory order is unspecified.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// A missing file reads as empty.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    // The temporary stream closes within this statement, so the text can be read back at once.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) out.push_back(l);
    return out;
}
