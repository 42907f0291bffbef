#pragma once
// The real runtime: the OpenXR loader. An attempt creates an instance and looks for
// a head-mounted system on a worker thread, so that a runtime that blocks cannot hold
// the frame; the attempt waits for it up to a time bound and otherwise reports "not
// yet" (a later attempt picks up the same worker's answer). Without an installed
// runtime the loader answers at once with failure. The loader's own error lines on
// stderr are silenced unless XR_LOADER_DEBUG is set by the user.
#include <chrono>
#include <memory>
#include <string>

#include "engine/xr/xr.hpp"

namespace engine::xr {

class OpenXRLoader : public Loader {
public:
    explicit OpenXRLoader(std::chrono::milliseconds bound = std::chrono::milliseconds(2000));
    ~OpenXRLoader() override;
    std::string name() const override { return "OpenXRLoader"; }
    std::string deviceName() const override { return deviceName_; }
    bool Initialize() override;
    void Deinitialize() override;

    // The outcome of the last finished attempt: "" after a success, else a reason
    // such as "XR_ERROR_RUNTIME_UNAVAILABLE (-51)" or "timed out".
    const std::string& lastError() const { return lastError_; }
    std::string runtimeName() const { return runtimeName_; }

    struct Probe;   // the worker's shared state

private:
    std::chrono::milliseconds bound_;
    std::shared_ptr<Probe> probe_;
    std::string deviceName_, runtimeName_, lastError_;
    std::uint64_t instance_ = 0;   // XrInstance handle while initialised
};

}  // namespace engine::xr
