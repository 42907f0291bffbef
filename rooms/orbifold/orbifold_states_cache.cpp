/*
 * Packs the chord states into one block of bytes and reads them back as long as the block belongs
 * to the same JSON text. Write and Read pass through the header and the fields in the same order,
 * so a change to one needs the same change in the other. Read tells a malformed block from one
 * made for another text, and leaves the list empty in both cases.
 */
#include "rooms/orbifold/orbifold_states_cache.hpp"

#include <cstring>

namespace museum::states_cache {

namespace {
// A change to the stored layout needs a new mark here, as the size and hash describe only the JSON
// text.
constexpr char kMagic[8] = {'Z', 'E', 'L', 'M', 'O', 'R', 'B', '1'};
// Stored in the machine's own byte order, so a machine with another order reads a different number
// and rejects the block.
constexpr std::uint32_t kByteOrder = 0x01020304;

struct Writer {
    std::vector<std::uint8_t> bytes;
    void raw(const void* p, std::size_t n) {
        auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    template <class T> void value(T v) { raw(&v, sizeof v); }
    template <class T> void list(const std::vector<T>& v) {
        value(static_cast<std::uint32_t>(v.size()));
        raw(v.data(), v.size() * sizeof(T));
    }
    void text(const std::string& s) {
        value(static_cast<std::uint32_t>(s.size()));
        raw(s.data(), s.size());
    }
};

// A failed read clears `ok` for good and later reads then fail at once, so a caller can read many
// fields and check once at the end.
struct Reader {
    const std::uint8_t* p;
    const std::uint8_t* end;
    bool ok = true;
    bool raw(void* dst, std::size_t n) {
        if (!ok || static_cast<std::size_t>(end - p) < n) return ok = false;
        // An empty vector may give a null pointer, which memcpy must not get even for zero bytes.
        if (n) std::memcpy(dst, p, n);
        p += n;
        return true;
    }
    template <class T> bool value(T& v) { return raw(&v, sizeof v); }
    template <class T> bool list(std::vector<T>& v) {
        std::uint32_t n = 0;
        // Checked before the resize, so a damaged count can't ask for a huge allocation; dividing
        // the bytes left avoids an overflow in n * sizeof(T). With 100 bytes left, a list of
        // 4-byte ints may have at most 25 entries.
        if (!value(n) || static_cast<std::size_t>(end - p) / sizeof(T) < n) return ok = false;
        v.resize(n);
        return raw(v.data(), n * sizeof(T));
    }
    bool text(std::string& s) {
        std::uint32_t n = 0;
        if (!value(n) || static_cast<std::size_t>(end - p) < n) return ok = false;
        s.assign(reinterpret_cast<const char*>(p), n);
        p += n;
        return true;
    }
};
}  // namespace

std::uint64_t HashText(std::string_view text) {
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::size_t i = 0;
    // Takes eight bytes per step for speed, then the rest singly: 19 bytes make two words and
    // three single steps. The memcpy allows text at any alignment.
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, text.data() + i, 8);
        h = (h ^ w) * kPrime;
    }
    for (; i < text.size(); ++i) h = (h ^ static_cast<unsigned char>(text[i])) * kPrime;
    return (h ^ text.size()) * kPrime;
}

std::vector<std::uint8_t> Write(const std::vector<OrbifoldState>& states, std::string_view jsonText) {
    Writer w;
    w.raw(kMagic, sizeof kMagic);
    w.value(kByteOrder);
    w.value(static_cast<std::uint64_t>(jsonText.size()));
    w.value(HashText(jsonText));
    w.value(static_cast<std::uint32_t>(states.size()));
    // The chord type isn't stored, so states come back from Read as Other until they are
    // classified again.
    for (const OrbifoldState& s : states) {
        w.value(static_cast<std::int32_t>(s.id));
        w.list(s.notes);
        w.text(s.full);
        w.text(s.simple);
        w.list(s.coord4D);
        w.list(s.neighborsManhattan);
        w.list(s.neighborsOptimal);
    }
    return std::move(w.bytes);
}

ReadResult Read(std::span<const std::uint8_t> cache, std::string_view jsonText, std::vector<OrbifoldState>& out) {
    out.clear();
    Reader r{cache.data(), cache.data() + cache.size()};
    char magic[8];
    std::uint32_t order = 0;
    std::uint64_t size = 0, hash = 0;
    if (!r.raw(magic, 8) || std::memcmp(magic, kMagic, 8) != 0 || !r.value(order) || order != kByteOrder)
        return ReadResult::Corrupt;
    if (!r.value(size) || !r.value(hash)) return ReadResult::Corrupt;
    if (size != jsonText.size() || hash != HashText(jsonText)) return ReadResult::Stale;
    std::uint32_t count = 0;
    // A state takes at least 28 bytes (its id and six counts), so a count above the block's size
    // must be wrong and is refused before the resize.
    if (!r.value(count) || count > cache.size()) return ReadResult::Corrupt;
    out.resize(count);
    for (OrbifoldState& s : out) {
        std::int32_t id = 0;
        r.value(id);
        s.id = id;
        r.list(s.notes);
        r.text(s.full);
        r.text(s.simple);
        r.list(s.coord4D);
        r.list(s.neighborsManhattan);
        r.list(s.neighborsOptimal);
        if (!r.ok) break;
    }
    // Bytes left over count as damage too, and states read so far are dropped.
    if (!r.ok || r.p != r.end) {
        out.clear();
        return ReadResult::Corrupt;
    }
    return ReadResult::Ok;
}

}  // namespace museum::states_cache
