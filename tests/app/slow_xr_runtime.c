/* A headset runtime that takes its time: the OpenXR loader finds it through a manifest
 * named by XR_RUNTIME_JSON, and every instance creation sleeps ZELM_SLOW_XR_MS milliseconds
 * (300 by default) before it fails. It lets the tests see that a runtime call that blocks
 * does not hold the frames. */
#include <openxr/openxr.h>

#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The loader's negotiation records (version 1 of the loader-runtime interface). */
typedef enum {
    LOADER_STRUCT_UNINITIALIZED = 0,
    LOADER_STRUCT_LOADER_INFO = 1,
    LOADER_STRUCT_API_LAYER_REQUEST = 2,
    LOADER_STRUCT_RUNTIME_REQUEST = 3
} LoaderStructType;

typedef struct {
    LoaderStructType structType;
    uint32_t structVersion;
    size_t structSize;
    uint32_t minInterfaceVersion;
    uint32_t maxInterfaceVersion;
    XrVersion minApiVersion;
    XrVersion maxApiVersion;
} NegotiateLoaderInfo;

typedef struct {
    LoaderStructType structType;
    uint32_t structVersion;
    size_t structSize;
    uint32_t runtimeInterfaceVersion;
    XrVersion runtimeApiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
} NegotiateRuntimeRequest;

static void sleepMs(long ms) {
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}

static XrResult XRAPI_CALL slowCreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance) {
    (void)info;
    (void)instance;
    const char* ms = getenv("ZELM_SLOW_XR_MS");
    sleepMs(ms ? atol(ms) : 300);
    return XR_ERROR_RUNTIME_FAILURE;
}

static XrResult XRAPI_CALL enumerateExtensions(const char* layer, uint32_t capacity, uint32_t* count,
                                               XrExtensionProperties* props) {
    (void)layer;
    (void)capacity;
    (void)props;
    if (count) *count = 0;
    return XR_SUCCESS;
}

static XrResult XRAPI_CALL getProcAddr(XrInstance instance, const char* name, PFN_xrVoidFunction* fn) {
    (void)instance;
    if (!name || !fn) return XR_ERROR_VALIDATION_FAILURE;
    *fn = NULL;
    if (strcmp(name, "xrCreateInstance") == 0) *fn = (PFN_xrVoidFunction)slowCreateInstance;
    else if (strcmp(name, "xrEnumerateInstanceExtensionProperties") == 0) *fn = (PFN_xrVoidFunction)enumerateExtensions;
    else if (strcmp(name, "xrGetInstanceProcAddr") == 0) *fn = (PFN_xrVoidFunction)getProcAddr;
    return *fn ? XR_SUCCESS : XR_ERROR_FUNCTION_UNSUPPORTED;
}

__attribute__((visibility("default"))) XrResult XRAPI_CALL xrNegotiateLoaderRuntimeInterface(
    const NegotiateLoaderInfo* loaderInfo, NegotiateRuntimeRequest* request) {
    if (!loaderInfo || !request || loaderInfo->structType != LOADER_STRUCT_LOADER_INFO ||
        request->structType != LOADER_STRUCT_RUNTIME_REQUEST || loaderInfo->minInterfaceVersion > 1)
        return XR_ERROR_INITIALIZATION_FAILED;
    request->runtimeInterfaceVersion = 1;
    request->runtimeApiVersion = XR_CURRENT_API_VERSION;
    request->getInstanceProcAddr = getProcAddr;
    return XR_SUCCESS;
}
