// A sanitised program whose threads hold thread-local blocks of a late-loaded library at exit,
// as the GL driver's rasteriser threads do: its leak check ends the run cleanly.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/run_zelm.hpp"

namespace {

using ModuleLocal = long* (*)();

bool AddressSanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

}  // namespace

// Run by the test below in a process of its own: threads that each took their block of the
// library's thread-local and then wait until the process ends.
TEST(LeakCheckAtExit, ChildHoldsThreadsWithTheLibrarysThreadLocals) {
    if (!std::getenv("ZELM_LEAK_CHECK_CHILD")) GTEST_SKIP() << "run by ThreadsHoldingALateLoadedLibrarysThreadLocals";
    void* lib = dlopen(ZELM_THREAD_LOCAL_MODULE, RTLD_NOW);
    ASSERT_TRUE(lib) << dlerror();
    static auto local = reinterpret_cast<ModuleLocal>(dlsym(lib, "zelm_module_local_of_this_thread"));
    ASSERT_TRUE(local);
    constexpr int kThreads = 32;
    static pthread_barrier_t started;
    pthread_barrier_init(&started, nullptr, kThreads + 1);
    for (int i = 0; i < kThreads; ++i) {
        pthread_t t;
        ASSERT_EQ(pthread_create(&t, nullptr, [](void*) -> void* {
            local()[0] = 1;
            pthread_barrier_wait(&started);
            for (;;) pause();
        }, nullptr), 0);
        pthread_detach(t);
    }
    pthread_barrier_wait(&started);
    local()[0] = 2;
}

TEST(LeakCheckAtExit, ThreadsHoldingALateLoadedLibrarysThreadLocals) {
    if (!AddressSanitized()) GTEST_SKIP() << "the leak checker runs in the address-sanitised build";
    // No room is kept for late-loaded libraries in the static thread-local area, so the
    // library's blocks are made by the loader at each thread's first use.
    const testsupport::ZelmRun r = testsupport::RunShell(
        "ZELM_LEAK_CHECK_CHILD=1 GLIBC_TUNABLES=glibc.rtld.optional_static_tls=0 /proc/" + std::to_string(getpid()) +
        "/exe --gtest_filter=LeakCheckAtExit.ChildHoldsThreadsWithTheLibrarysThreadLocals");
    EXPECT_TRUE(r.has("[  PASSED  ] 1 test")) << r.output;
    EXPECT_FALSE(r.has("LeakSanitizer has encountered a fatal error")) << r.output;
    EXPECT_EQ(r.code, 0) << r.output;
}
