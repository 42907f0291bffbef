/*
 * Computes the solver's lookup tables and converts them to and from one flat file image. Move
 * tables come first, since the distance tables are breadth-first walks over them; the symmetry
 * classes must exist before the packed corner and edge table, which has one row per class. A
 * raised stop flag makes the walks return empty vectors, and the build then ends in null, so no
 * partial set gets out. Sizing, writing and parsing all go through the same table visitor, which
 * therefore fixes the file layout.
 */
#include "engine/cube/tables.hpp"

#include "engine/cube/symmetry.hpp"

#include <algorithm>
#include <cstring>

namespace engine::cube {

namespace {

constexpr int kMoves = kMoveCount;
constexpr std::uint8_t kUnknown = 0xFF;

// A null flag means the work cannot be stopped. Relaxed order is enough because the flag carries
// only a request and no other data is read on the strength of it.
bool stopped(const std::atomic<bool>* stop) { return stop && stop->load(std::memory_order_relaxed); }

// The move table of one coordinate: `make` sets a cube to a coordinate value, `read` reads
// it back; moves are indices of the eighteen.
template <class Make, class Read, std::size_t N>
std::vector<std::uint16_t> moveTable(int size, const std::array<int, N>& moves, Make make, Read read) {
    // One row of N entries per value: the result of move column m on value v is at v * N + m.
    // Starting from a solved cube with just this coordinate set works because its next value
    // depends only on its present one and the move. The entries are 16 bits wide, which holds the
    // largest coordinate, the 8! = 40320 orders of eight pieces.
    std::vector<std::uint16_t> t(static_cast<std::size_t>(size) * N);
    for (int v = 0; v < size; ++v) {
        CubieCube c = CubieCube::solved();
        make(c, v);
        for (std::size_t m = 0; m < N; ++m)
            t[static_cast<std::size_t>(v) * N + m] = static_cast<std::uint16_t>(read(c.then(moveCube(moves[m]))));
    }
    return t;
}

constexpr std::array<int, kMoves> allMoves() {
    std::array<int, kMoves> a{};
    for (int i = 0; i < kMoves; ++i) a[static_cast<std::size_t>(i)] = i;
    return a;
}

// Moves from the goal (index 0) of every pair (a, b), index a * sizeB + b, by a
// breadth-first walk; `movesA[k]` and `movesB[k]` are the columns of move k in each table.
std::vector<std::uint8_t> distances(const std::vector<std::uint16_t>& tableA, int strideA, const std::vector<std::uint16_t>& tableB,
                                    int strideB, int sizeB, const std::vector<std::pair<int, int>>& moves,
                                    const std::atomic<bool>* stop) {
    // The number of values of a follows from the table length, since each value has strideA
    // columns.
    const std::size_t sizeA = tableA.size() / static_cast<std::size_t>(strideA);
    const std::size_t total = sizeA * static_cast<std::size_t>(sizeB);
    std::vector<std::uint8_t> d(total, kUnknown);
    d[0] = 0;
    std::size_t reached = 1;
    // Each pass scans the whole array for entries at the current depth and gives their unseen
    // neighbours depth + 1. The limit keeps real depths below kUnknown, which marks entries not
    // yet reached.
    for (std::uint8_t depth = 0; reached < total && depth < kUnknown - 1; ++depth) {
        if (stopped(stop)) return {};
        std::size_t added = 0;
        for (std::size_t i = 0; i < total; ++i) {
            if (d[i] != depth) continue;
            // Undoes the pair index: with sizeB = 495, i = 993 gives a = 2 and b = 3, as 2 * 495 +
            // 3 = 993.
            const std::size_t a = i / static_cast<std::size_t>(sizeB), b = i % static_cast<std::size_t>(sizeB);
            for (const auto& [ma, mb] : moves) {
                const std::size_t j = static_cast<std::size_t>(tableA[a * static_cast<std::size_t>(strideA) + static_cast<std::size_t>(ma)]) *
                                          static_cast<std::size_t>(sizeB) +
                                      tableB[b * static_cast<std::size_t>(strideB) + static_cast<std::size_t>(mb)];
                if (d[j] == kUnknown) {
                    d[j] = static_cast<std::uint8_t>(depth + 1);
                    ++added;
                }
            }
        }
        // A level that adds nothing means the rest cannot be reached; those entries stay kUnknown.
        if (added == 0) break;
        reached += added;
    }
    return d;
}

// Classes of corner orders under the symmetries, and the images of the U/D-edge orders.
bool cornerClasses(Tables& t) {
    const auto& syms = udSymmetries();
    t.cornerClass.assign(kCornerPerms, 0xFFFF);
    t.cornerSym.assign(kCornerPerms, 0);
    t.cornerRep.clear();
    t.cornerStabiliser.clear();
    std::uint8_t p[kCornerCount], q[kCornerCount];
    for (int cp = 0; cp < kCornerPerms; ++cp) {
        if (t.cornerClass[static_cast<std::size_t>(cp)] != 0xFFFF) continue;
        // Met in increasing order, cp is the least of its class: its representative.
        const auto cls = static_cast<std::uint16_t>(t.cornerRep.size());
        std::uint16_t stabiliser = 0;
        permUnrank(cp, p, kCornerCount);
        for (int s = 0; s < kUdSymmetries; ++s) {
            conjugate(syms[static_cast<std::size_t>(s)].corner, p, q, kCornerCount);
            const auto image = static_cast<std::size_t>(permRank(q, kCornerCount));
            // Bit s records that symmetry s leaves this order unchanged. Bit 0, the identity, is
            // set for every representative; the solved order 0 is fixed by all sixteen, so its
            // mask is 0xFFFF.
            if (static_cast<int>(image) == cp) stabiliser = static_cast<std::uint16_t>(stabiliser | 1u << s);
            if (t.cornerClass[image] == 0xFFFF) {
                t.cornerClass[image] = cls;
                // Symmetry s leads from the representative to the image, so the inverse is stored:
                // applying cornerSym[x] to order x leads back to its representative. The first s
                // to reach an image wins, which gives the representative itself the identity.
                t.cornerSym[image] = static_cast<std::uint8_t>(inverseSymmetry(s));
            }
        }
        t.cornerRep.push_back(static_cast<std::uint16_t>(cp));
        t.cornerStabiliser.push_back(stabiliser);
    }
    if (t.cornerRep.size() != kCornerClasses) return false;
    t.udEdgeImage.resize(std::size_t{kUdSymmetries} * kUdEdgePerms);
    std::array<std::uint8_t, 8> edgeMap{};
    for (int s = 0; s < kUdSymmetries; ++s) {
        // Places 0 to 7 are the U/D edges. The symmetries keep the up axis, so they map these
        // eight among themselves and the shortened map is still a permutation.
        for (int i = 0; i < 8; ++i) edgeMap[static_cast<std::size_t>(i)] = syms[static_cast<std::size_t>(s)].edge[static_cast<std::size_t>(i)];
        for (int ue = 0; ue < kUdEdgePerms; ++ue) {
            permUnrank(ue, p, 8);
            conjugate(edgeMap, p, q, 8);
            t.udEdgeImage[static_cast<std::size_t>(s) * kUdEdgePerms + static_cast<std::size_t>(ue)] =
                static_cast<std::uint16_t>(permRank(q, 8));
        }
    }
    return true;
}

// Bounds over (corner class, U/D-edge order), breadth first from solved, a row of one class
// at a time so that the rows written to stay in the cache. The walk stops at 13 ("13 or
// more"): phase 2 seldom has more moves left than that, and the deepest levels would take
// most of the time of the walk while the search gains nothing from them.
constexpr std::uint8_t kCornerEdgeCap = 13;

// Fills a table of four-bit entries at class * kRow + edge order. Expanding only the
// representatives is enough, because a symmetry carries phase-2 moves to phase-2 moves and so
// keeps distances.
std::vector<std::uint8_t> cornerEdgeDistances(const Tables& t, const std::atomic<bool>* stop) {
    constexpr std::size_t kRow = kUdEdgePerms;
    constexpr std::size_t kEntries = std::size_t{kCornerClasses} * kRow;
    constexpr std::uint8_t kOpen = 15;
    std::vector<std::uint8_t> d(kEntries / 2, 0xFF);
    // Two entries share a byte, the even index in the low half: entry 5 is the high half of byte
    // 2. The initial 0xFF therefore marks both halves as open (15).
    auto get = [&](std::size_t i) { return d[i >> 1] >> ((i & 1) * 4) & 15; };
    auto set = [&](std::size_t i, std::uint8_t v) {
        d[i >> 1] = static_cast<std::uint8_t>((d[i >> 1] & ~(15 << ((i & 1) * 4))) | v << ((i & 1) * 4));
    };
    set(0, 0);
    // The last pass has depth 11 and writes 12, so whatever is still open afterwards is at least
    // 13 moves away.
    for (std::uint8_t depth = 0; depth + 1 < kCornerEdgeCap; ++depth) {
        if (stopped(stop)) return {};
        std::size_t added = 0;
        for (std::size_t c = 0; c < kCornerClasses; ++c) {
            bool any = false;
            // Rows with no entry at this depth are skipped before the per-move setup, which saves
            // most of the work on the early levels.
            for (std::size_t ue = 0; ue < kRow && !any; ++ue) any = get(c * kRow + ue) == depth;
            if (!any) continue;
            std::size_t target[kPhase2MoveCount];
            const std::uint16_t* image[kPhase2MoveCount];
            std::uint16_t stabiliser[kPhase2MoveCount];
            for (std::size_t k = 0; k < kPhase2MoveCount; ++k) {
                // The corner table has a column for each of the eighteen moves, so k is translated
                // through kPhase2Moves; the U/D-edge table used below has phase-2 columns only and
                // takes k directly.
                const std::size_t cp2 = t.cornerMove[std::size_t{t.cornerRep[c]} * kMoveCount + static_cast<std::size_t>(kPhase2Moves[k])];
                target[k] = std::size_t{t.cornerClass[cp2]} * kRow;
                image[k] = &t.udEdgeImage[std::size_t{t.cornerSym[cp2]} * kRow];
                stabiliser[k] = t.cornerStabiliser[t.cornerClass[cp2]];
            }
            for (std::size_t ue = 0; ue < kRow; ++ue) {
                if (get(c * kRow + ue) != depth) continue;
                for (std::size_t k = 0; k < kPhase2MoveCount; ++k) {
                    // The move turns the representative into cp2, which may be another member of
                    // its class. The symmetry that brings cp2 back to its representative must be
                    // applied to the moved edges as well, or the pair would describe a different
                    // cube.
                    const std::size_t ue2 = image[k][t.udEdgeMove[ue * kPhase2MoveCount + k]];
                    // Entries written in this pass hold depth + 1, so the scan for depth never
                    // takes them for the current level.
                    if (get(target[k] + ue2) != kOpen) continue;
                    set(target[k] + ue2, static_cast<std::uint8_t>(depth + 1));
                    ++added;
                    // A representative that is its own image under some symmetries: every
                    // image of the edges under them is the same cube, equally far.
                    for (int s = 1; stabiliser[k] >> s; ++s) {
                        if (!(stabiliser[k] >> s & 1)) continue;
                        const std::size_t twin = target[k] + t.udEdgeImage[static_cast<std::size_t>(s) * kRow + ue2];
                        if (get(twin) == kOpen) set(twin, static_cast<std::uint8_t>(depth + 1)), ++added;
                    }
                }
            }
        }
        if (added == 0) break;
    }
    // Replaces the open mark with the cap, so that a reader finds a usable lower bound from 0 to
    // 13 in every entry.
    for (std::size_t i = 0; i < kEntries; ++i)
        if (get(i) == kOpen) set(i, kCornerEdgeCap);
    return d;
}

// Every table in file order, with its expected number of entries.
template <class T, class F>
void forEachTable(T& t, F f) {
    // This order is the file layout. Adding, moving or resizing a table changes the layout and
    // calls for a new kTableFormatVersion, or old cache files would be judged by the wrong rules.
    f(t.twistMove, std::size_t{kTwists} * kMoves);
    f(t.flipMove, std::size_t{kFlips} * kMoves);
    f(t.sliceMove, std::size_t{kSlices} * kMoves);
    f(t.cornerMove, std::size_t{kCornerPerms} * kMoves);
    f(t.udEdgeMove, std::size_t{kUdEdgePerms} * kPhase2MoveCount);
    f(t.slicePermMove, std::size_t{kSlicePerms} * kPhase2MoveCount);
    f(t.twistSlice, std::size_t{kTwists} * kSlices);
    f(t.flipSlice, std::size_t{kFlips} * kSlices);
    f(t.twistFlip, std::size_t{kTwists} * kFlips);
    f(t.cornerSlicePerm, std::size_t{kCornerPerms} * kSlicePerms);
    f(t.edgeSlicePerm, std::size_t{kUdEdgePerms} * kSlicePerms);
    f(t.cornerClass, std::size_t{kCornerPerms});
    f(t.cornerSym, std::size_t{kCornerPerms});
    f(t.cornerRep, std::size_t{kCornerClasses});
    f(t.cornerStabiliser, std::size_t{kCornerClasses});
    f(t.udEdgeImage, std::size_t{kUdSymmetries} * kUdEdgePerms);
    // Counted in bytes, two entries to each.
    f(t.cornerEdge, std::size_t{kCornerClasses} * kUdEdgePerms / 2);
}

constexpr char kMagic[8] = {'Z', 'E', 'L', 'M', 'C', 'U', 'B', 'E'};
// Written in the machine's own byte order: a machine of the opposite order reads it as 0x04030201
// and refuses the file.
constexpr std::uint32_t kByteOrderMark = 0x01020304;
// Magic at 0, version at 8, byte-order mark at 12, payload size at 16, checksum at 24; the tables
// start at 32.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 8 + 8;

std::uint64_t checksum(const std::uint8_t* p, std::size_t n) {
    // FNV-1a over 64-bit words, then the tail bytes.
    std::uint64_t h = 0xcbf29ce484222325ull;
    std::size_t i = 0;
    // For n = 20 this takes two words and leaves four bytes to the tail loop. The copy through
    // memcpy allows any alignment of p.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
    }
    for (; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// The size a complete set must have, taken from the expected counts. The vectors are empty here,
// but sizeof does not evaluate v[0], so no element is touched.
std::size_t payloadBytes() {
    Tables empty;
    std::size_t n = 0;
    forEachTable(empty, [&](auto& v, std::size_t count) { n += count * sizeof(v[0]); });
    return n;
}

// Neither put nor get checks bounds, so the caller makes sure that at + sizeof(T) lies within the
// buffer. The field width follows the type passed in.
template <class T>
void put(std::vector<std::uint8_t>& out, std::size_t at, T value) {
    std::memcpy(out.data() + at, &value, sizeof(T));
}
template <class T>
T get(const std::vector<std::uint8_t>& in, std::size_t at) {
    T value;
    std::memcpy(&value, in.data() + at, sizeof(T));
    return value;
}

}  // namespace

// Measures what the vectors hold now, so unlike payloadBytes it gives 0 for a set not yet filled.
std::size_t Tables::bytes() const {
    std::size_t n = 0;
    forEachTable(*this, [&](const auto& v, std::size_t) { n += v.size() * sizeof(v[0]); });
    return n;
}

// Returns null when stopped or when the class count is wrong; otherwise every table is filled.
std::unique_ptr<Tables> buildTables(const std::atomic<bool>* stop) {
    auto t = std::make_unique<Tables>();
    constexpr auto all = allMoves();
    t->twistMove = moveTable(kTwists, all, [](CubieCube& c, int v) { c.setTwist(v); }, [](const CubieCube& c) { return c.twist(); });
    t->flipMove = moveTable(kFlips, all, [](CubieCube& c, int v) { c.setFlip(v); }, [](const CubieCube& c) { return c.flip(); });
    t->cornerMove = moveTable(kCornerPerms, all, [](CubieCube& c, int v) { c.setCornerPerm(v); },
                              [](const CubieCube& c) { return c.cornerPerm(); });
    t->udEdgeMove = moveTable(kUdEdgePerms, kPhase2Moves, [](CubieCube& c, int v) { c.setUdEdgePerm(v); },
                              [](const CubieCube& c) { return c.udEdgePerm(); });
    t->slicePermMove = moveTable(kSlicePerms, kPhase2Moves, [](CubieCube& c, int v) { c.setSlicePerm(v); },
                                 [](const CubieCube& c) { return c.slicePerm(); });
    // The slice coordinate has no direct setter: walk the 495 sets of four places.
    t->sliceMove.assign(std::size_t{kSlices} * kMoves, 0);
    // Of the 4096 masks, the 495 with four bits set each name the places of the middle-layer
    // edges. Those places get edges 8 to 11 and the others 0 to 7, in rising order, as the
    // coordinate ignores the order within each group. Mask 0xF00 gives the solved cube.
    for (int mask = 0; mask < (1 << kEdgeCount); ++mask) {
        if (__builtin_popcount(static_cast<unsigned>(mask)) != 4) continue;
        CubieCube c = CubieCube::solved();
        std::uint8_t middle = 8, other = 0;
        for (int i = 0; i < kEdgeCount; ++i) c.ep[static_cast<std::size_t>(i)] = (mask >> i & 1) ? middle++ : other++;
        const auto from = static_cast<std::size_t>(c.slice());
        for (int m = 0; m < kMoves; ++m)
            t->sliceMove[from * kMoves + static_cast<std::size_t>(m)] = static_cast<std::uint16_t>(c.then(moveCube(m)).slice());
    }
    if (stopped(stop)) return nullptr;

    // Each pair names the column of the same move in the two tables being combined. They differ in
    // phase2, where the corner table has eighteen columns and the slice order table only the
    // phase-2 ones.
    std::vector<std::pair<int, int>> phase1, phase2;
    for (int m = 0; m < kMoves; ++m) phase1.emplace_back(m, m);
    for (int k = 0; k < kPhase2MoveCount; ++k) phase2.emplace_back(kPhase2Moves[static_cast<std::size_t>(k)], k);
    std::vector<std::pair<int, int>> phase2Own;
    for (int k = 0; k < kPhase2MoveCount; ++k) phase2Own.emplace_back(k, k);

    t->twistSlice = distances(t->twistMove, kMoves, t->sliceMove, kMoves, kSlices, phase1, stop);
    t->flipSlice = distances(t->flipMove, kMoves, t->sliceMove, kMoves, kSlices, phase1, stop);
    t->twistFlip = distances(t->twistMove, kMoves, t->flipMove, kMoves, kFlips, phase1, stop);
    t->cornerSlicePerm = distances(t->cornerMove, kMoves, t->slicePermMove, kPhase2MoveCount, kSlicePerms, phase2, stop);
    t->edgeSlicePerm = distances(t->udEdgeMove, kPhase2MoveCount, t->slicePermMove, kPhase2MoveCount, kSlicePerms, phase2Own, stop);
    if (!cornerClasses(*t)) return nullptr;
    t->cornerEdge = cornerEdgeDistances(*t, stop);
    // The walks signal a stop only by an empty vector, so this one check after the last of them
    // rejects a set with holes.
    if (stopped(stop)) return nullptr;
    return t;
}

std::size_t tableFileBytes() { return kHeaderBytes + payloadBytes(); }

// Needs a complete set: each table is copied by its expected count, not by the length of its
// vector.
std::vector<std::uint8_t> serializeTables(const Tables& t) {
    const std::size_t payload = payloadBytes();
    std::vector<std::uint8_t> out(kHeaderBytes + payload);
    std::memcpy(out.data(), kMagic, 8);
    put(out, 8, kTableFormatVersion);
    put(out, 12, kByteOrderMark);
    put(out, 16, static_cast<std::uint64_t>(payload));
    std::size_t at = kHeaderBytes;
    forEachTable(t, [&](const auto& v, std::size_t count) {
        std::memcpy(out.data() + at, v.data(), count * sizeof(v[0]));
        at += count * sizeof(v[0]);
    });
    // Written last, since it covers the finished payload; the header itself is not included.
    put(out, 24, checksum(out.data() + kHeaderBytes, payload));
    return out;
}

// Returns null and sets why, if given, when a check fails; why is left alone on success. The order
// of the checks matters: the length is tested before any header field is read, and the exact size
// before the payload is summed and copied.
std::unique_ptr<Tables> parseTables(const std::vector<std::uint8_t>& bytes, std::string* why) {
    auto fail = [&](const char* reason) -> std::unique_ptr<Tables> {
        if (why) *why = reason;
        return nullptr;
    };
    const std::size_t payload = payloadBytes();
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, 8) != 0) return fail("not a table file");
    if (get<std::uint32_t>(bytes, 8) != kTableFormatVersion) return fail("another format version");
    if (get<std::uint32_t>(bytes, 12) != kByteOrderMark) return fail("another byte order");
    if (get<std::uint64_t>(bytes, 16) != payload || bytes.size() != kHeaderBytes + payload) return fail("wrong size");
    if (get<std::uint64_t>(bytes, 24) != checksum(bytes.data() + kHeaderBytes, payload)) return fail("checksum mismatch");
    auto t = std::make_unique<Tables>();
    std::size_t at = kHeaderBytes;
    forEachTable(*t, [&](auto& v, std::size_t count) {
        v.resize(count);
        std::memcpy(v.data(), bytes.data() + at, count * sizeof(v[0]));
        at += count * sizeof(v[0]);
    });
    // The move tables index one another: every entry must name a value of its coordinate.
    auto inRange = [](const std::vector<std::uint16_t>& v, int size) {
        for (auto e : v)
            if (e >= size) return false;
        return true;
    };
    // The class, representative and image tables are checked too, because their entries serve as
    // indices just as the moves do.
    if (!inRange(t->twistMove, kTwists) || !inRange(t->flipMove, kFlips) || !inRange(t->sliceMove, kSlices) ||
        !inRange(t->cornerMove, kCornerPerms) || !inRange(t->udEdgeMove, kUdEdgePerms) ||
        !inRange(t->slicePermMove, kSlicePerms) || !inRange(t->cornerClass, kCornerClasses) ||
        !inRange(t->cornerRep, kCornerPerms) || !inRange(t->udEdgeImage, kUdEdgePerms) ||
        std::any_of(t->cornerSym.begin(), t->cornerSym.end(), [](std::uint8_t s) { return s >= kUdSymmetries; }))
        return fail("a move table entry out of range");
    return t;
}

}  // namespace engine::cube
