/*
 * Gives a test a directory that lives exactly as long as the TempFolder object, with helpers that
 * read and write whole files byte for byte.
 */
#pragma once
// A fresh folder for one test's files, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zelm-services-XXXXXX").string();
        // mkdtemp replaces the six X's inside tmpl's own buffer, hence the writable data(), and
        // creates the directory.
        path = mkdtemp(tmpl.data());
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing from the destructor.
        std::filesystem::remove_all(path, ec);
    }
    // Yields plain text, and / binds tighter than +, so `"--data " + tmp / "data"` needs no
    // brackets.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteText(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << text;
}
