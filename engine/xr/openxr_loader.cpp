/*
 * Brings up an OpenXR runtime without holding the caller beyond a time bound. Initialize starts a
 * detached worker that creates the instance, looks for a head-mounted system and publishes the
 * outcome in a shared Probe, while the caller waits on the Probe's condition variable. After a
 * timeout the Probe is kept, so the next call waits for the same worker. On success the loader
 * takes over the instance handle and registers a display and an input subsystem; Deinitialize
 * clears the subsystems before it destroys the instance.
 */
#include "engine/xr/openxr_loader.hpp"

#include <openxr/openxr.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"

namespace engine::xr {

// The worker and the loader each hold a shared_ptr to this, so it outlives whichever goes first.
// The mutex guards the other fields; done is set once they are all filled in.
struct OpenXRLoader::Probe {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    XrResult result = XR_SUCCESS;
    const char* failedCall = "";
    XrInstance instance = XR_NULL_HANDLE;
    std::string runtime, system;
};

namespace {
const char* ResultName(XrResult r) {
    switch (r) {
        case XR_ERROR_RUNTIME_UNAVAILABLE: return "XR_ERROR_RUNTIME_UNAVAILABLE";
        case XR_ERROR_RUNTIME_FAILURE: return "XR_ERROR_RUNTIME_FAILURE";
        case XR_ERROR_FORM_FACTOR_UNAVAILABLE: return "XR_ERROR_FORM_FACTOR_UNAVAILABLE";
        case XR_ERROR_FORM_FACTOR_UNSUPPORTED: return "XR_ERROR_FORM_FACTOR_UNSUPPORTED";
        case XR_ERROR_INITIALIZATION_FAILED: return "XR_ERROR_INITIALIZATION_FAILED";
        case XR_ERROR_API_VERSION_UNSUPPORTED: return "XR_ERROR_API_VERSION_UNSUPPORTED";
        case XR_ERROR_EXTENSION_NOT_PRESENT: return "XR_ERROR_EXTENSION_NOT_PRESENT";
        case XR_ERROR_INSTANCE_LOST: return "XR_ERROR_INSTANCE_LOST";
        default: return "XR error";
    }
}

// Runs on the worker: everything that may block inside a runtime.
void RunProbe(const std::shared_ptr<OpenXRLoader::Probe>& p) {
    XrInstanceCreateInfo ci{XR_TYPE_INSTANCE_CREATE_INFO};
    // The struct starts zeroed, so copying at most size minus one characters leaves a terminating
    // zero.
    std::strncpy(ci.applicationInfo.applicationName, "ZELM", XR_MAX_APPLICATION_NAME_SIZE - 1);
    std::strncpy(ci.applicationInfo.engineName, "zelm-engine", XR_MAX_ENGINE_NAME_SIZE - 1);
    ci.applicationInfo.applicationVersion = 1;
    ci.applicationInfo.apiVersion = XR_MAKE_VERSION(1, 0, 0);
    XrInstance inst = XR_NULL_HANDLE;
    XrResult r = xrCreateInstance(&ci, &inst);
    const char* call = "xrCreateInstance";
    std::string runtime, system;
    if (XR_SUCCEEDED(r)) {
        XrInstanceProperties ip{XR_TYPE_INSTANCE_PROPERTIES};
        // A failed name query does not fail the attempt: r keeps its value and the string stays
        // empty.
        if (XR_SUCCEEDED(xrGetInstanceProperties(inst, &ip))) runtime = ip.runtimeName;
        XrSystemGetInfo gi{XR_TYPE_SYSTEM_GET_INFO};
        gi.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
        XrSystemId sys = XR_NULL_SYSTEM_ID;
        r = xrGetSystem(inst, &gi, &sys);
        call = "xrGetSystem";
        if (XR_SUCCEEDED(r)) {
            XrSystemProperties sp{XR_TYPE_SYSTEM_PROPERTIES};
            if (XR_SUCCEEDED(xrGetSystemProperties(inst, sys, &sp))) system = sp.systemName;
        } else {
            // An instance without a headset is not handed over, so it is destroyed here and a null
            // handle is published.
            xrDestroyInstance(inst);
            inst = XR_NULL_HANDLE;
        }
    }
    // Locked only after the runtime calls have returned. The waiter must retake this mutex to
    // report a timeout, so holding it during a blocking call would defeat the bound.
    std::lock_guard lock(p->m);
    p->result = r;
    p->failedCall = call;
    p->instance = inst;
    p->runtime = runtime;
    p->system = system;
    p->done = true;
    p->cv.notify_all();
}
}  // namespace

OpenXRLoader::OpenXRLoader(std::chrono::milliseconds bound) : bound_(bound) {
    // The loader logs every failed call to stderr unless told otherwise; a machine
    // without a headset would print that on every attempt.
    setenv("XR_LOADER_DEBUG", "none", 0);
}

OpenXRLoader::~OpenXRLoader() {
    if (instance_) {
        xrDestroyInstance(reinterpret_cast<XrInstance>(instance_));
        instance_ = 0;
    }
    // A worker still stuck in a runtime is left to the end of the process; it owns
    // its share of the state.
}

bool OpenXRLoader::Initialize() {
    if (instance_) return true;
    if (!probe_) {
        probe_ = std::make_shared<Probe>();
        auto p = probe_;
        std::thread([p] { RunProbe(p); }).detach();
    }
    // Keeps the Probe alive after probe_ is reset below. Declared before the lock, it is destroyed
    // after it, so the mutex is unlocked before it can be freed.
    std::shared_ptr<Probe> p = probe_;
    std::unique_lock lock(p->m);
    if (!p->cv.wait_for(lock, bound_, [&] { return p->done; })) {
        lastError_ = "timed out";
        Debug::Log("[OpenXRLoader] The runtime did not answer within " + std::to_string(bound_.count()) + " ms.");
        return false;
    }
    probe_.reset();   // the next attempt starts afresh
    if (XR_FAILED(p->result)) {
        std::string why = std::string(ResultName(p->result)) + " (" + std::to_string(p->result) + ")";
        // Repeated attempts that fail for the same reason log one line, not one per attempt.
        if (why != lastError_)
            Debug::Log("[OpenXRLoader] No headset: " + std::string(p->failedCall) + " returned " + why + ".");
        lastError_ = why;
        return false;
    }
    instance_ = reinterpret_cast<std::uint64_t>(p->instance);
    runtimeName_ = p->runtime;
    // The headset falls back to the runtime's name when the system gave none.
    deviceName_ = p->system.empty() ? p->runtime : p->system;
    lastError_.clear();
    Debug::Log("[OpenXRLoader] Runtime \"" + runtimeName_ + "\", headset \"" + deviceName_ + "\".");
    Subsystems::AddDisplay(std::make_unique<DisplaySubsystem>("OpenXR Display"));
    Subsystems::AddInput(std::make_unique<InputSubsystem>("OpenXR Input"));
    return true;
}

void OpenXRLoader::Deinitialize() {
    Loader::Deinitialize();
    if (instance_) {
        xrDestroyInstance(reinterpret_cast<XrInstance>(instance_));
        instance_ = 0;
    }
    deviceName_.clear();
}

}  // namespace engine::xr
