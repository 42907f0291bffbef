/*
 * Passes items or float samples from one thread to another through a fixed buffer and two
 * counters. The writing side advances only head_ and the reading side only tail_. Both count up
 * without being wrapped, so their difference is the fill level, and the slot index is worked out
 * from the counter at each access. A release store of a counter, paired with the other side's
 * acquire load, makes the copy visible before the slot changes hands.
 */
#pragma once
// A bounded single-producer, single-consumer queue without locks: the main thread
// pushes, the audio thread pops (or the other way round), never two of one side.
#include <atomic>
#include <cstddef>
#include <memory>

namespace engine::audio_detail {

template <class T>
class SpscQueue {
public:
    // The capacity must be a power of two, because the mask stands in for a modulo: with 8 slots
    // the mask is 7 and counter 10 lands in slot 2.
    explicit SpscQueue(std::size_t capacityPow2) : cap_(capacityPow2), mask_(capacityPow2 - 1), buf_(new T[capacityPow2]) {}

    bool push(const T& v) {
        std::size_t h = head_.load(std::memory_order_relaxed);
        if (h - tail_.load(std::memory_order_acquire) >= cap_) return false;
        buf_[h & mask_] = v;
        head_.store(h + 1, std::memory_order_release);
        return true;
    }
    bool pop(T& out) {
        std::size_t t = tail_.load(std::memory_order_relaxed);
        if (t == head_.load(std::memory_order_acquire)) return false;
        out = buf_[t & mask_];
        tail_.store(t + 1, std::memory_order_release);
        return true;
    }
    std::size_t size() const { return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire); }
    std::size_t capacity() const { return cap_; }

private:
    const std::size_t cap_, mask_;
    std::unique_ptr<T[]> buf_;
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

// A ring of float samples for one producer and one consumer (stream decoding).
class SampleRing {
public:
    explicit SampleRing(std::size_t capacity) : cap_(capacity), buf_(new float[capacity]) {}
    std::size_t capacity() const { return cap_; }
    std::size_t available() const { return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire); }
    std::size_t space() const { return cap_ - available(); }
    std::size_t write(const float* src, std::size_t n) {
        std::size_t h = head_.load(std::memory_order_relaxed);
        std::size_t room = cap_ - (h - tail_.load(std::memory_order_acquire));
        // A write that does not fit is cut short and the count returned. With capacity 10, head 8
        // and tail 2, a request for 6 becomes 4 and fills slots 8, 9, 0 and 1.
        if (n > room) n = room;
        for (std::size_t i = 0; i < n; ++i) buf_[(h + i) % cap_] = src[i];
        head_.store(h + n, std::memory_order_release);
        return n;
    }
    std::size_t read(float* dst, std::size_t n) {
        std::size_t t = tail_.load(std::memory_order_relaxed);
        std::size_t avail = head_.load(std::memory_order_acquire) - t;
        if (n > avail) n = avail;
        for (std::size_t i = 0; i < n; ++i) dst[i] = buf_[(t + i) % cap_];
        tail_.store(t + n, std::memory_order_release);
        return n;
    }

private:
    const std::size_t cap_;
    std::unique_ptr<float[]> buf_;
    alignas(64) std::atomic<std::size_t> head_{0};
    alignas(64) std::atomic<std::size_t> tail_{0};
};

}  // namespace engine::audio_detail
