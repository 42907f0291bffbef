/*
 * Models the cube as a permutation and an orientation of corners and edges, and converts that to
 * and from the 54-letter facelet text. A table built on first use ties each place to its facelet
 * indices and home colours; readFacelets matches colours against it, and toFacelets writes through
 * it with the same orientation rule. The moves come from turning a facelet cube, reading it back
 * and composing the quarter turn with then(). The coordinate methods pack orientations and
 * permutations into dense integers and unpack them again.
 */
#include "engine/cube/cubie_cube.hpp"


#include "engine/cube/geometry.hpp"

namespace engine::cube {

namespace {

constexpr std::array<std::string_view, kCornerCount> kCornerNames = {"URF", "UFL", "ULB", "UBR",
                                                                     "DFR", "DLF", "DBL", "DRB"};
// The four middle-layer edges must stay last: slice(), slicePerm() and udEdgePerm() rely on their
// numbers being 8 to 11.
constexpr std::array<std::string_view, kEdgeCount> kEdgeNames = {"UR", "UF", "UL", "UB", "DR", "DF",
                                                                 "DL", "DB", "FR", "FL", "BL", "BR"};

// The facelets of every place, in the order that defines orientation, and the faces (the
// colours) of the piece that belongs there.
struct Places {
    std::array<std::array<std::uint8_t, 3>, kCornerCount> cornerFacelets{};
    std::array<std::array<Face, 3>, kCornerCount> cornerFaces{};
    std::array<std::array<std::uint8_t, 2>, kEdgeCount> edgeFacelets{};
    std::array<std::array<Face, 2>, kEdgeCount> edgeFaces{};
};

// Adds the outward normals of the named faces, so "URF" gives (1, 1, 1) and "UR" gives (1, 1, 0).
// The letters are dereferenced unchecked, so a name may hold face letters only.
CubeOffset offsetOf(std::string_view name) {
    CubeOffset o;
    for (char c : name) {
        CubeOffset n = faceNormal(*faceFromLetter(c));
        o = {o.right + n.right, o.up + n.up, o.front + n.front};
    }
    return o;
}

bool isUpOrDown(Face f) { return f == Face::U || f == Face::D; }
bool isFrontOrBack(Face f) { return f == Face::F || f == Face::B; }

const Places& places() {
    // Built once, on the first call. Initialisation of a local static is thread-safe, which
    // matters because readFacelets also runs on the solver's worker.
    static const Places p = [] {
        Places out;
        for (int i = 0; i < kCornerCount; ++i) {
            std::array<Face, 3> f{};
            int k = 0;
            for (char c : kCornerNames[static_cast<std::size_t>(i)]) f[static_cast<std::size_t>(k++)] = *faceFromLetter(c);
            // U or D first, then the other two clockwise as seen from outside the corner.
            for (int j = 1; j < 3; ++j)
                if (isUpOrDown(f[static_cast<std::size_t>(j)])) std::swap(f[0], f[static_cast<std::size_t>(j)]);
            // The axes are right-handed, so a clockwise triple has determinant -1: for U, R, F the
            // cross product of R and F is (0, -1, 0), and its dot product with U is -1. A positive
            // value means anticlockwise, and swapping the last two faces reverses that while U or
            // D stays first.
            if (determinant(faceNormal(f[0]), faceNormal(f[1]), faceNormal(f[2])) > 0) std::swap(f[1], f[2]);
            const CubeOffset at = offsetOf(kCornerNames[static_cast<std::size_t>(i)]);
            for (int j = 0; j < 3; ++j) {
                out.cornerFaces[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = f[static_cast<std::size_t>(j)];
                out.cornerFacelets[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                    static_cast<std::uint8_t>(faceletIndexAt(f[static_cast<std::size_t>(j)], at));
            }
        }
        for (int i = 0; i < kEdgeCount; ++i) {
            const std::string_view name = kEdgeNames[static_cast<std::size_t>(i)];
            std::array<Face, 2> f = {*faceFromLetter(name[0]), *faceFromLetter(name[1])};
            // Puts the U or D face first, or F or B for a middle-layer edge. This choice of first
            // facelet is what makes an edge count as flipped or not.
            if (isUpOrDown(f[1]) || (!isUpOrDown(f[0]) && isFrontOrBack(f[1]))) std::swap(f[0], f[1]);
            const CubeOffset at = offsetOf(name);
            for (int j = 0; j < 2; ++j) {
                out.edgeFaces[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = f[static_cast<std::size_t>(j)];
                out.edgeFacelets[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                    static_cast<std::uint8_t>(faceletIndexAt(f[static_cast<std::size_t>(j)], at));
            }
        }
        return out;
    }();
    return p;
}

int choose(int n, int k) {
    if (k < 0 || k > n) return 0;
    int r = 1;
    // The division is exact at each step, because r is then the binomial of n - k + i over i.
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

// Counts the pairs that stand in the wrong order; swapping two entries changes that count by an
// odd number, so its lowest bit is the parity.
int parity(const std::uint8_t* p, int n) {
    int inversions = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (p[j] < p[i]) ++inversions;
    return inversions & 1;
}

}  // namespace

CubeOffset cornerPlace(int i) { return offsetOf(kCornerNames[static_cast<std::size_t>(i)]); }
CubeOffset edgePlace(int i) { return offsetOf(kEdgeNames[static_cast<std::size_t>(i)]); }

CubieCube CubieCube::solved() {
    CubieCube c;
    for (int i = 0; i < kCornerCount; ++i) c.cp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < kEdgeCount; ++i) c.ep[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return c;
}

// Place i ends up with the piece that b brings there from place b.cp[i], so that piece is looked
// up in this cube and its own turn is added to the one b gives it. The order of the operands
// matters, as moves do not commute in general.
CubieCube CubieCube::then(const CubieCube& b) const {
    CubieCube r;
    for (std::size_t i = 0; i < kCornerCount; ++i) {
        r.cp[i] = cp[b.cp[i]];
        r.co[i] = static_cast<std::uint8_t>((co[b.cp[i]] + b.co[i]) % 3);
    }
    for (std::size_t i = 0; i < kEdgeCount; ++i) {
        r.ep[i] = ep[b.ep[i]];
        r.eo[i] = static_cast<std::uint8_t>(eo[b.ep[i]] ^ b.eo[i]);
    }
    return r;
}

// If place i holds piece j, the inverse puts piece i in place j with the opposite turn: corner
// orientation 1 becomes 2, while an edge flip undoes itself.
CubieCube CubieCube::inverse() const {
    CubieCube r;
    for (std::size_t i = 0; i < kCornerCount; ++i) {
        r.cp[cp[i]] = static_cast<std::uint8_t>(i);
        r.co[cp[i]] = static_cast<std::uint8_t>((3 - co[i]) % 3);
    }
    for (std::size_t i = 0; i < kEdgeCount; ++i) {
        r.ep[ep[i]] = static_cast<std::uint8_t>(i);
        r.eo[ep[i]] = eo[i];
    }
    return r;
}

// Reads the first seven orientations as base 3 digits. The eighth is left out because the sum of
// all eight must be a multiple of 3, which setTwist uses to restore it.
int CubieCube::twist() const {
    int t = 0;
    for (std::size_t i = 0; i + 1 < kCornerCount; ++i) t = t * 3 + co[i];
    return t;
}

// Takes the digits from the last one back, then picks the eighth corner to make the sum divisible
// by 3. Twist 1 gives co[6] = 1 and so co[7] = 2.
void CubieCube::setTwist(int twist) {
    int sum = 0;
    for (int i = kCornerCount - 2; i >= 0; --i) {
        co[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(twist % 3);
        sum += twist % 3;
        twist /= 3;
    }
    co[kCornerCount - 1] = static_cast<std::uint8_t>((3 - sum % 3) % 3);
}

int CubieCube::flip() const {
    int f = 0;
    for (std::size_t i = 0; i + 1 < kEdgeCount; ++i) f = f * 2 + eo[i];
    return f;
}

void CubieCube::setFlip(int flip) {
    int sum = 0;
    for (int i = kEdgeCount - 2; i >= 0; --i) {
        eo[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(flip & 1);
        sum += flip & 1;
        flip >>= 1;
    }
    // The number of flipped edges must be even, so the last edge takes the parity of the other
    // eleven.
    eo[kEdgeCount - 1] = static_cast<std::uint8_t>(sum & 1);
}

int CubieCube::slice() const {
    // Rank of the set of places holding middle-layer edges, counted from the last place, so
    // that the solved set {FR, FL, BL, BR} ranks 0.
    int rank = 0, k = 0;
    // The k-th such edge found at distance q from the end adds C(q, k). With the edges in places
    // 7, 9, 10 and 11, distances 0, 1 and 2 add nothing and distance 4 adds C(4, 4), giving rank
    // 1; the highest rank is 8 + 36 + 120 + 330 = 494.
    for (int q = 0; q < kEdgeCount; ++q)
        if (ep[static_cast<std::size_t>(kEdgeCount - 1 - q)] >= 8) rank += choose(q, ++k);
    return rank;
}

int CubieCube::cornerPerm() const { return permRank(cp.data(), kCornerCount); }
void CubieCube::setCornerPerm(int rank) { permUnrank(rank, cp.data(), kCornerCount); }
int CubieCube::udEdgePerm() const { return permRank(ep.data(), 8); }
void CubieCube::setUdEdgePerm(int rank) { permUnrank(rank, ep.data(), 8); }

int CubieCube::slicePerm() const {
    std::uint8_t p[4];
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(ep[static_cast<std::size_t>(8 + i)] - 8);
    return permRank(p, 4);
}

void CubieCube::setSlicePerm(int rank) {
    std::uint8_t p[4];
    permUnrank(rank, p, 4);
    // Only the last four places are written, with the 8 that slicePerm() takes off put back, so
    // the order set by setUdEdgePerm() is kept.
    for (int i = 0; i < 4; ++i) ep[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(p[i] + 8);
}

int CubieCube::cornerParity() const { return parity(cp.data(), kCornerCount); }
int CubieCube::edgeParity() const { return parity(ep.data(), kEdgeCount); }

// Each digit counts the later entries smaller than p[i], and its base shrinks from n to 1. For {1,
// 0, 2} the digits are 1, 0, 0 and the rank goes 1, 2, 2. The result must fit an int, which holds
// up to n = 12.
int permRank(const std::uint8_t* p, int n) {
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        int smaller = 0;
        for (int j = i + 1; j < n; ++j)
            if (p[j] < p[i]) ++smaller;
        rank = rank * (n - i) + smaller;
    }
    return rank;
}

// Splits the rank into the digits permRank built, lowest base first, then uses each digit as an
// index into the values not yet placed. Rank 2 with n = 3 gives digits 1, 0, 0 and so {1, 0, 2}.
// The local arrays limit n to 16.
void permUnrank(int rank, std::uint8_t* p, int n) {
    int digits[16];
    for (int i = n - 1; i >= 0; --i) {
        digits[i] = rank % (n - i);
        rank /= (n - i);
    }
    std::uint8_t left[16];
    for (int i = 0; i < n; ++i) left[i] = static_cast<std::uint8_t>(i);
    int count = n;
    for (int i = 0; i < n; ++i) {
        p[i] = left[digits[i]];
        // Closes the gap so that the remaining values stay in ascending order, on which the
        // meaning of the next digit depends.
        for (int j = digits[i]; j + 1 < count; ++j) left[j] = left[j + 1];
        --count;
    }
}

// Checks run from the letters to the whole cube and the first failure is returned, so later steps
// can rely on earlier ones. The cube is built in a local and copied to `out` only at the end,
// which leaves `out` untouched on an error.
CubeError readFacelets(std::string_view text, CubieCube& out) {
    if (text.size() != kFaceletCount) return CubeError::Letters;
    int counts[kFaceCount] = {};
    Face face[kFaceletCount];
    for (int i = 0; i < kFaceletCount; ++i) {
        auto f = faceFromLetter(text[static_cast<std::size_t>(i)]);
        if (!f) return CubeError::Letters;
        face[i] = *f;
        ++counts[static_cast<int>(*f)];
    }
    for (int c : counts)
        if (c != 9) return CubeError::Colours;
    for (int f = 0; f < kFaceCount; ++f)
        if (face[f * 9 + 4] != static_cast<Face>(f)) return CubeError::Centres;

    const Places& pl = places();
    CubieCube c;
    bool used[kEdgeCount] = {};
    for (std::size_t i = 0; i < kEdgeCount; ++i) {
        const Face a = face[pl.edgeFacelets[i][0]], b = face[pl.edgeFacelets[i][1]];
        bool found = false;
        for (std::size_t j = 0; j < kEdgeCount && !found; ++j) {
            const auto& home = pl.edgeFaces[j];
            // A piece already placed is not matched again, so a duplicated edge leaves some place
            // without a match.
            if (used[j]) continue;
            if (home[0] == a && home[1] == b) c.eo[i] = 0, found = true;
            else if (home[0] == b && home[1] == a) c.eo[i] = 1, found = true;
            if (found) c.ep[i] = static_cast<std::uint8_t>(j), used[j] = true;
        }
        if (!found) return CubeError::Edges;
    }
    bool usedCorner[kCornerCount] = {};
    for (std::size_t i = 0; i < kCornerCount; ++i) {
        Face f[3];
        for (std::size_t k = 0; k < 3; ++k) f[k] = face[pl.cornerFacelets[i][k]];
        // The index of the U or D colour is the corner's orientation. Reading on clockwise from
        // there must give the home colours in order, so a mirrored corner is rejected.
        std::size_t o = 0;
        while (o < 3 && !isUpOrDown(f[o])) ++o;
        if (o == 3) return CubeError::Corners;
        bool found = false;
        for (std::size_t j = 0; j < kCornerCount && !found; ++j) {
            const auto& home = pl.cornerFaces[j];
            if (usedCorner[j] || home[0] != f[o] || home[1] != f[(o + 1) % 3] || home[2] != f[(o + 2) % 3]) continue;
            c.cp[i] = static_cast<std::uint8_t>(j);
            c.co[i] = static_cast<std::uint8_t>(o);
            usedCorner[j] = found = true;
        }
        if (!found) return CubeError::Corners;
    }
    int twist = 0, flip = 0;
    for (auto v : c.co) twist += v;
    for (auto v : c.eo) flip += v;
    if (twist % 3 != 0) return CubeError::Twist;
    if (flip % 2 != 0) return CubeError::Flip;
    // A quarter turn cycles four corners and four edges, changing both parities at once, so they
    // agree in every cube that turns can reach.
    if (c.cornerParity() != c.edgeParity()) return CubeError::Parity;
    out = c;
    return CubeError::None;
}

std::string toFacelets(const CubieCube& c) {
    const Places& pl = places();
    std::string s(kFaceletCount, '?');
    for (int f = 0; f < kFaceCount; ++f) s[static_cast<std::size_t>(f * 9 + 4)] = faceLetter(static_cast<Face>(f));
    // Facelet k of a piece shows at index k plus its orientation, the reverse of the search in
    // readFacelets.
    for (std::size_t i = 0; i < kCornerCount; ++i)
        for (std::size_t k = 0; k < 3; ++k)
            s[pl.cornerFacelets[i][(k + c.co[i]) % 3]] = faceLetter(pl.cornerFaces[c.cp[i]][k]);
    for (std::size_t i = 0; i < kEdgeCount; ++i)
        for (std::size_t k = 0; k < 2; ++k)
            s[pl.edgeFacelets[i][(k + c.eo[i]) % 2]] = faceLetter(pl.edgeFaces[c.ep[i]][k]);
    return s;
}

const CubieCube& moveCube(int k) {
    static const auto moves = [] {
        std::array<CubieCube, kMoveCount> m{};
        for (int f = 0; f < kFaceCount; ++f) {
            FaceletCube turned;
            turned.apply(Move{static_cast<Face>(f), 1});
            CubieCube quarter;
            readFacelets(turned.text(), quarter);
            CubieCube c = CubieCube::solved();
            // Entries f * 3 + 0, 1 and 2 hold one, two and three quarter turns, the numbering of
            // moveAt(); k must be in 0..17.
            for (int q = 0; q < 3; ++q) {
                c = c.then(quarter);
                m[static_cast<std::size_t>(f * 3 + q)] = c;
            }
        }
        return m;
    }();
    return moves[static_cast<std::size_t>(k)];
}

}  // namespace engine::cube
