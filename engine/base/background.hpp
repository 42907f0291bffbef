#pragma once
// Work off the main thread: a few worker threads shared by the slow loads (file requests,
// synthesiser set-up). A job runs once, on any worker, in the order given; jobs still
// queued when the process ends are dropped (their captures are released), running ones
// finish. Jobs report back through Engine::postToMainThread or their own shared state.
#include <functional>

namespace engine::Background {

void Run(std::function<void()> job);

}  // namespace engine::Background
