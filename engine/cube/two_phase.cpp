#include "engine/cube/two_phase.hpp"

#include <algorithm>

#include "engine/cube/geometry.hpp"

namespace engine::cube {

namespace {

constexpr int kMaxDepth = 32;
// Lengths tried one by one before the search proper.
constexpr int kShortAnswer = 7;

// The face that `f` becomes under a third of a turn about the URF-DBL corner, `times` times.
Face turnedFace(Face f, int times) {
    CubeOffset n = faceNormal(f);
    for (int i = 0; i < times; ++i) n = diagonalThird(n);
    return faceWithNormal(n);
}

// The same cube seen after the whole cube has turned by `times` thirds about URF-DBL: every
// facelet moves with the turn and every letter is renamed after the face its centre went to.
CubieCube seenTurned(const CubieCube& c, int times) {
    if (times == 0) return c;
    struct Turn {
        std::array<std::uint8_t, kFaceletCount> to{};
        std::array<char, kFaceCount> letter{};
    };
    static const auto turns = [] {
        std::array<Turn, 3> out{};
        for (int k = 1; k < 3; ++k) {
            for (int i = 0; i < kFaceletCount; ++i) {
                const FaceletPlace p = faceletPlace(i);
                CubeOffset piece = p.piece;
                for (int j = 0; j < k; ++j) piece = diagonalThird(piece);
                out[static_cast<std::size_t>(k)].to[static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(faceletIndexAt(turnedFace(p.face, k), piece));
            }
            for (int f = 0; f < kFaceCount; ++f)
                out[static_cast<std::size_t>(k)].letter[static_cast<std::size_t>(f)] = faceLetter(turnedFace(static_cast<Face>(f), k));
        }
        return out;
    }();
    const Turn& turn = turns[static_cast<std::size_t>(times)];
    const std::string text = toFacelets(c);
    std::string out(kFaceletCount, '?');
    for (std::size_t i = 0; i < kFaceletCount; ++i)
        out[turn.to[i]] = turn.letter[static_cast<std::size_t>(kFaceLetters.find(text[i]))];
    CubieCube turned;
    readFacelets(out, turned);
    return turned;
}

class Searcher {
public:
    Searcher(const Tables& t, const SearchLimits& limits) : t_(t), limits_(limits) {}

    SearchResult run(const CubieCube& cube) {
        for (int turn = 0; turn < 3; ++turn) {
            const CubieCube seen = seenTurned(cube, turn);
            addStart(seen, turn, false);
            addStart(seen.inverse(), turn, true);
        }
        SearchResult r;
        // Short answers first: a cube a few turns from solved gets those few turns back,
        // not a long detour through phase 1's first find.
        const int maxLength = limits_.maxLength;
        for (int shortLength = 1; shortLength <= kShortAnswer && shortLength < maxLength; ++shortLength)
            if (runWithin(shortLength) || aborted_) break;
        if (!found_ && !aborted_) runWithin(maxLength);
        if (found_) return finish(r);
        r.end = stoppedByCaller_ ? SearchEnd::Stopped : aborted_ ? SearchEnd::TimedOut : SearchEnd::Exhausted;
        r.nodes = nodes_;
        return r;
    }

private:
    // Every phase-1 length up to `maxLength`, every start (shortest first): true once found.
    bool runWithin(int maxLength) {
        maxLength_ = maxLength;
        for (int d1 = 0; d1 <= maxLength_ && !aborted_; ++d1) {
            for (const Start& s : starts_) {
                if (s.bound > d1) continue;
                start_ = &s;
                if (phase1(s.cube.twist(), s.cube.flip(), s.cube.slice(), 0, d1)) return found_ = true;
                if (aborted_) return false;
            }
        }
        return false;
    }

    struct Start {
        CubieCube cube;
        int turn = 0;
        bool inverted = false;
        int bound = 0;
    };

    void addStart(const CubieCube& c, int turn, bool inverted) {
        // A cube that looks the same along another axis or inverted is searched once.
        for (const Start& s : starts_)
            if (s.cube == c) return;
        Start s{c, turn, inverted, 0};
        s.bound = phase1Bound(c.twist(), c.flip(), c.slice());
        starts_.push_back(s);
    }

    int phase1Bound(int twist, int flip, int slice) const {
        return std::max({t_.twistSlice[static_cast<std::size_t>(twist * kSlices + slice)],
                         t_.flipSlice[static_cast<std::size_t>(flip * kSlices + slice)],
                         t_.twistFlip[static_cast<std::size_t>(twist * kFlips + flip)]});
    }

    bool tick() {
        if ((++nodes_ & 0xFFF) != 0) return false;
        if (limits_.stop && limits_.stop->load(std::memory_order_relaxed)) stoppedByCaller_ = aborted_ = true;
        else if (std::chrono::steady_clock::now() >= limits_.deadline) aborted_ = true;
        return aborted_;
    }

    bool phase1(int twist, int flip, int slice, int depth, int togo) {
        if (tick()) return false;
        if (togo == 0) return phase2Start(depth);
        const int last = depth > 0 ? path_[depth - 1] / 3 : -1;
        for (int face = 0; face < kFaceCount; ++face) {
            // The same face twice, or an opposite pair in the other order, repeats a shorter path.
            if (face == last || face + 3 == last) continue;
            for (int q = 0; q < 3; ++q) {
                // Phase 1 ends on a quarter turn of a side: ending on a move of the subgroup
                // would only repeat a shorter phase 1.
                if (togo == 1 && (face == 0 || face == 3 || q == 1)) continue;
                const int m = face * 3 + q;
                const int tw = t_.twistMove[static_cast<std::size_t>(twist * kMoveCount + m)];
                const int sl = t_.sliceMove[static_cast<std::size_t>(slice * kMoveCount + m)];
                if (t_.twistSlice[static_cast<std::size_t>(tw * kSlices + sl)] >= togo) continue;
                const int fl = t_.flipMove[static_cast<std::size_t>(flip * kMoveCount + m)];
                if (t_.flipSlice[static_cast<std::size_t>(fl * kSlices + sl)] >= togo) continue;
                if (t_.twistFlip[static_cast<std::size_t>(tw * kFlips + fl)] >= togo) continue;
                path_[depth] = m;
                if (phase1(tw, fl, sl, depth + 1, togo - 1)) return true;
                if (aborted_) return false;
            }
        }
        return false;
    }

    bool phase2Start(int d1) {
        // Play phase 1 on the start cube: the corners by their table, the edges piece by piece.
        int cp = start_->cube.cornerPerm();
        std::array<std::uint8_t, kEdgeCount> ep = start_->cube.ep;
        for (int i = 0; i < d1; ++i) {
            cp = t_.cornerMove[static_cast<std::size_t>(cp * kMoveCount + path_[i])];
            const auto& move = moveCube(path_[i]).ep;
            std::array<std::uint8_t, kEdgeCount> next;
            for (std::size_t k = 0; k < kEdgeCount; ++k) next[k] = ep[move[k]];
            ep = next;
        }
        const int remaining = maxLength_ - d1;
        std::uint8_t middle[4];
        for (int i = 0; i < 4; ++i) middle[i] = static_cast<std::uint8_t>(ep[static_cast<std::size_t>(8 + i)] - 8);
        const int sp = permRank(middle, 4);
        const int cornerBound = t_.cornerSlicePerm[static_cast<std::size_t>(cp * kSlicePerms + sp)];
        if (cornerBound > remaining) return false;  // before the edges are ranked
        const int ue = permRank(ep.data(), 8);
        const int bound = std::max({cornerBound, int{t_.edgeSlicePerm[static_cast<std::size_t>(ue * kSlicePerms + sp)]},
                                    t_.cornerEdgeBound(cp, ue)});
        if (bound > remaining) return false;
        for (int d2 = bound; d2 <= remaining; ++d2) {
            if (phase2(cp, ue, sp, d1, d2)) {
                phase1Length_ = d1;
                length_ = d1 + d2;
                return true;
            }
            if (aborted_) return false;
        }
        return false;
    }

    bool phase2(int cp, int ue, int sp, int depth, int togo) {
        if (tick()) return false;
        if (togo == 0) return cp == 0 && ue == 0 && sp == 0;
        const int last = depth > 0 ? path_[depth - 1] / 3 : -1;
        for (int k = 0; k < kPhase2MoveCount; ++k) {
            const int m = kPhase2Moves[static_cast<std::size_t>(k)];
            const int face = m / 3;
            if (face == last || face + 3 == last) continue;
            const int cp2 = t_.cornerMove[static_cast<std::size_t>(cp * kMoveCount + m)];
            const int sp2 = t_.slicePermMove[static_cast<std::size_t>(sp * kPhase2MoveCount + k)];
            if (t_.cornerSlicePerm[static_cast<std::size_t>(cp2 * kSlicePerms + sp2)] >= togo) continue;
            const int ue2 = t_.udEdgeMove[static_cast<std::size_t>(ue * kPhase2MoveCount + k)];
            if (t_.edgeSlicePerm[static_cast<std::size_t>(ue2 * kSlicePerms + sp2)] >= togo) continue;
            if (t_.cornerEdgeBound(cp2, ue2) >= togo) continue;
            path_[depth] = m;
            if (phase2(cp2, ue2, sp2, depth + 1, togo - 1)) return true;
            if (aborted_) return false;
        }
        return false;
    }

    SearchResult& finish(SearchResult& r) {
        r.end = SearchEnd::Found;
        r.nodes = nodes_;
        r.phase1Length = phase1Length_;
        r.phase2Length = length_ - phase1Length_;
        std::vector<Move> moves;
        for (int i = 0; i < length_; ++i) {
            Move m = moveAt(path_[i]);
            // Back from the turned view: the face that was turned onto m's face.
            m.face = turnedFace(m.face, (3 - start_->turn) % 3);
            moves.push_back(m);
        }
        r.phaseBoundary = phase1Length_;
        if (start_->inverted) {
            std::reverse(moves.begin(), moves.end());
            for (Move& m : moves) m = inverse(m);
            r.phaseBoundary = length_ - phase1Length_;
        }
        r.moves = std::move(moves);
        return r;
    }

    const Tables& t_;
    const SearchLimits& limits_;
    std::vector<Start> starts_;
    const Start* start_ = nullptr;
    int path_[kMaxDepth + 2] = {};
    int maxLength_ = 0;
    int phase1Length_ = 0, length_ = 0;
    bool found_ = false;
    long long nodes_ = 0;
    bool aborted_ = false, stoppedByCaller_ = false;
};

}  // namespace

SearchResult twoPhaseSearch(const Tables& tables, const CubieCube& cube, const SearchLimits& limits) {
    SearchLimits l = limits;
    l.maxLength = std::clamp(l.maxLength, 0, kMaxDepth);
    Searcher s(tables, l);
    return s.run(cube);
}

}  // namespace engine::cube
