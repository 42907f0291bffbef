#pragma once
// A copy of the streaming folder that the test runs on (the data set a save writes into),
// the real one restored afterwards.
#include <filesystem>
#include <string>

#include "engine/base/paths.hpp"
#include "support/temp_folder.hpp"

struct StreamingCopy {
    TempFolder folder;
    std::string previous = engine::Paths::streamingAssetsPath();
    std::filesystem::path path = folder.path / "streaming";   // the copy
    StreamingCopy() {
        std::filesystem::copy(previous, path, std::filesystem::copy_options::recursive);
        engine::Paths::setStreamingAssetsPath(path.string());
    }
    ~StreamingCopy() { engine::Paths::setStreamingAssetsPath(previous); }
    StreamingCopy(const StreamingCopy&) = delete;
    StreamingCopy& operator=(const StreamingCopy&) = delete;
    // A file of the copy, by its path inside the streaming folder.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};
