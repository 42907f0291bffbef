/*
 * Builds a round patch of Penrose rhombi from the crossings of five families of parallel lines,
 * then groups its tiles into the rings A to D of six stars. Generate runs one Builder through
 * LayTiles, Stars, Elements, Crop and Tours in that order, since each step reads the ids or
 * elements left by earlier ones. Vertices, rhombi and elements refer to each other by their
 * positions in the Builder's vectors. A failure is left as text in the error, and the finished
 * crop and tours are read back by Check before they are returned.
 */
#include "tools/penrose_crop/penrose_crop.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "engine/base/format.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"
#include "rooms/tilings/penrose/geometry/star_reflection.hpp"

namespace museum::RizezOvorido::cropgen {

namespace {

using Ring = RizezOvoridoInstrument::Ring;
using Lattice = std::array<int, 5>;   // the K of a vertex

constexpr double kPi = 3.14159265358979323846;

// The five grid normals from the golden ratio's square roots: e_1 is exactly (0, 1), and
// e_0, e_2 and e_3, e_4 are mirror pairs, so that the vertex sums below cancel exactly.
struct Grid {
    // c18, s18, c54 and s54 are the cosines and sines of 18 and 54 degrees. The normals point at
    // 18, 90, 162, 234 and 306 degrees, 72 apart.
    const double r5 = std::sqrt(5.0);
    const double c18 = std::sqrt((5 + r5) / 8), s18 = (r5 - 1) / 4;
    const double c54 = std::sqrt((5 - r5) / 8), s54 = (r5 + 1) / 4;
    const double ex[5] = {c18, 0, -c18, -c54, c54};
    const double ey[5] = {s18, 1, s18, -s54, -s54};
    // The vertex of K, from its integers alone: equal K give equal bits.
    void Place(const Lattice& k, double& x, double& y) const {
        // The integers are added or subtracted before any scaling, so mirrored K give exactly
        // opposite x, and k[0] = k[2] with k[3] = k[4] gives exactly 0. K = (1,0,0,0,0) lands at
        // about kEdge times (0.951, 0.309).
        x = kEdge * (c18 * (k[0] - k[2]) + c54 * (k[4] - k[3]));
        y = kEdge * (k[1] + s18 * (k[0] + k[2]) - s54 * (k[3] + k[4]));
    }
};

struct Vertex {
    Lattice k{};
    double x = 0, y = 0;
    int index = 0;
    std::vector<int> tiles;   // rhombi with a corner here
};

// The corners run counter-clockwise, so v[c] and v[(c + 2) % 4] are opposite and the two others
// are joined to v[c] by edges.
struct Rhombus {
    bool thick = false;
    std::array<int, 4> v{};   // vertex ids around it
    double cx = 0, cy = 0;    // centroid
};

// Elements may share tiles; only the click tile is exclusive. It stays -1 until
// ClickMatching::Settle, and for ring A for good, as a sun face has nothing in clickable.
struct Element {
    int star = 0;
    char ring = 'A';
    int group = 0;
    std::vector<int> tiles;      // the element's rhombi
    std::vector<int> clickable;  // thin rhombi that may carry its click
    double px = 0, py = 0;       // where its tiles gather: the star, the tip or the cube's corner
    int clickTile = -1;
};

// Angle of (x, y) as seen from (vx, vy). atan2 counts counter-clockwise from the x axis and may be
// negative, so it is brought into 0 to 360 before the room's function turns it.
double ClockwiseFromTop(double x, double y, double vx, double vy) {
    double b = std::atan2(y - vy, x - vx) * 180.0 / kPi;
    if (b < 0) b += 360.0;
    return RizezOvoridoStarReflection::ClockwiseAngleFrom90(static_cast<float>(b));
}

// A thin tile serves one element's click at most: elements take tiles by augmenting paths.
class ClickMatching {
public:
    // Keeps a reference and works with positions, so elements appended later are seen even when
    // the vector moves its storage. An element must be in the vector before Add is called for it.
    explicit ClickMatching(std::vector<Element>& elements) : elements_(elements) {}
    // Gives the element a click tile, moving earlier ones onto other tiles of theirs when that
    // frees one; false (nothing changed) when no arrangement has room for it.
    bool Add(int element) {
        std::map<int, int> before = owner_;
        std::set<int> seen;
        if (Augment(element, seen)) return true;
        owner_ = std::move(before);
        return false;
    }
    // Written once at the end, because any later Add may still move an earlier element to another
    // tile.
    void Settle() {
        for (auto& [tile, element] : owner_) elements_[static_cast<std::size_t>(element)].clickTile = tile;
    }

private:
    // Say element 0 may use tiles 7 and 8 and holds 7, and element 1 may use only 7. Tile 7 is
    // taken, so element 0 is asked to move: 7 is already seen, 8 is free, it takes 8, and element
    // 1 gets 7.
    bool Augment(int element, std::set<int>& seen) {
        for (int tile : elements_[static_cast<std::size_t>(element)].clickable) {
            // A tile is tried once per Add. This ends the recursion when elements compete for the
            // same tiles in a circle.
            if (!seen.insert(tile).second) continue;
            auto it = owner_.find(tile);
            if (it == owner_.end() || Augment(it->second, seen)) {
                // Overwrites the former owner, which by now has been given another tile.
                owner_[tile] = element;
                return true;
            }
        }
        return false;
    }
    std::vector<Element>& elements_;
    std::map<int, int> owner_;   // thin tile -> element
};

// Vertices and rhombi are only ever appended, so an id stays valid once given.
struct Builder {
    Grid grid;
    std::vector<Vertex> vertices;
    std::map<Lattice, int> vertexOf;
    std::vector<Rhombus> rhombi;
    std::vector<Element> elements;
    Report report;
    std::string error;

    int VertexAt(const Lattice& k) {
        // Corners shared by several rhombi are recognised by their integers, not by comparing
        // positions, so no tolerance is needed. The size passed in is the id a new vertex will
        // get.
        auto [it, fresh] = vertexOf.try_emplace(k, static_cast<int>(vertices.size()));
        if (fresh) {
            Vertex v;
            v.k = k;
            grid.Place(k, v.x, v.y);
            // Falls by one for each step along a normal: a K summing to 3 gives 2.
            v.index = 5 - std::accumulate(k.begin(), k.end(), 0);
            vertices.push_back(v);
        }
        return it->second;
    }

    void LayTiles() {
        // Starts above 0.5, the greatest possible distance to the nearest integer, so the first
        // crossing replaces it.
        report.closestLineToCrossing = 1;
        // A grid point at distance d from the origin gives vertices near 2.5 d edges, hence the
        // division; the 3 leaves room for rounding up and for the grid's offset. A radius of 20
        // edges would give 8 + 3 = 11 lines each way.
        const int reach = static_cast<int>(std::ceil(kRadius / kEdge / 2.5 + 3));
        for (int j = 0; j < 5; ++j)
            for (int k = j + 1; k < 5; ++k)
                for (int kj = -reach; kj <= reach; ++kj)
                    for (int kk = -reach; kk <= reach; ++kk) Crossing(j, k, kj, kk);
        report.tiles = static_cast<int>(rhombi.size());
        for (const Rhombus& r : rhombi) (r.thick ? report.thick : report.thin)++;
    }

    // The rhombus of the crossing of line kj of grid j with line kk of grid k.
    void Crossing(int j, int k, int kj, int kk) {
        // Line kj of grid j holds the points p with p . e_j + kGamma = kj. The two equations are
        // solved by Cramer's rule; no two normals are parallel, so det is not zero.
        const double r1 = kj - kGamma, r2 = kk - kGamma;
        const double det = grid.ex[j] * grid.ey[k] - grid.ey[j] * grid.ex[k];
        const double px = (r1 * grid.ey[k] - grid.ey[j] * r2) / det;
        const double py = (grid.ex[j] * r2 - grid.ex[k] * r1) / det;
        Lattice base{};
        for (int i = 0; i < 5; ++i) {
            if (i == j || i == k) continue;
            // Where the crossing lies between the lines of a third grid. Rounded up, it gives that
            // grid's part of K. Too near a whole number the rounding could go either way, so the
            // smallest gap is recorded, and Check refuses one below 1e-6.
            const double t = px * grid.ex[i] + py * grid.ey[i] + kGamma;
            report.closestLineToCrossing = std::min(report.closestLineToCrossing, std::fabs(t - std::round(t)));
            base[static_cast<std::size_t>(i)] = static_cast<int>(std::ceil(t));
        }
        // The order walks around the rhombus: neighbouring entries differ by one step in j or k,
        // which is one edge.
        static constexpr int kSteps[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        Lattice corners[4];
        for (int c = 0; c < 4; ++c) {
            corners[c] = base;
            corners[c][static_cast<std::size_t>(j)] = kj + kSteps[c][0];
            corners[c][static_cast<std::size_t>(k)] = kk + kSteps[c][1];
            double x, y;
            grid.Place(corners[c], x, y);
            // All four corners are tested before any vertex is made, so a rejected rhombus leaves
            // nothing behind and every stored vertex has a tile.
            if (std::hypot(x, y) > kRadius) return;
        }
        Rhombus r;
        // Differences 1 and 4 are normals 72 degrees apart, giving angles of 72 and 108.
        // Differences 2 and 3 are 144 apart and give the thin rhombus with 36 and 144.
        r.thick = k - j == 1 || k - j == 4;
        for (int c = 0; c < 4; ++c) r.v[static_cast<std::size_t>(c)] = VertexAt(corners[c]);
        // Counter-clockwise in the crop's x and y.
        const Vertex &a = vertices[static_cast<std::size_t>(r.v[0])], &b = vertices[static_cast<std::size_t>(r.v[1])],
                     &d = vertices[static_cast<std::size_t>(r.v[3])];
        // A negative cross product of the edges from corner 0 means clockwise. Swapping corners 1
        // and 3 turns the order round and keeps opposite corners opposite.
        if ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x) < 0) std::swap(r.v[1], r.v[3]);
        for (int id : r.v) {
            r.cx += vertices[static_cast<std::size_t>(id)].x / 4;
            r.cy += vertices[static_cast<std::size_t>(id)].y / 4;
        }
        const int tile = static_cast<int>(rhombi.size());
        rhombi.push_back(r);
        for (int id : r.v) vertices[static_cast<std::size_t>(id)].tiles.push_back(tile);
    }

    const Vertex& V(int id) const { return vertices[static_cast<std::size_t>(id)]; }
    const Rhombus& R(int id) const { return rhombi[static_cast<std::size_t>(id)]; }

    // The callers take the tile from the vertex's own list, so they do not meet the -1.
    int CornerOf(int tile, int vertex) const {
        for (int c = 0; c < 4; ++c)
            if (R(tile).v[static_cast<std::size_t>(c)] == vertex) return c;
        return -1;
    }
    // Interior angle of the rhombus at its corner c, in degrees.
    double AngleAt(int tile, int c) const {
        const Rhombus& r = R(tile);
        const Vertex& p = V(r.v[static_cast<std::size_t>(c)]);
        const Vertex& n = V(r.v[static_cast<std::size_t>((c + 1) % 4)]);
        const Vertex& m = V(r.v[static_cast<std::size_t>((c + 3) % 4)]);
        const double ax = n.x - p.x, ay = n.y - p.y, bx = m.x - p.x, by = m.y - p.y;
        // Rounding can push the cosine just past 1 or -1, where acos would give NaN; the clamp
        // prevents it.
        return std::acos(std::clamp((ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by)), -1.0, 1.0)) *
               180.0 / kPi;
    }
    // Neighbouring vertices of v along the edges of its tiles.
    std::vector<int> Arms(int v) const {
        // Two tiles that share an edge at v both report its far end, so each neighbour is added
        // only once.
        std::vector<int> arms;
        for (int t : V(v).tiles) {
            const int c = CornerOf(t, v);
            for (int step : {1, 3}) {
                const int n = R(t).v[static_cast<std::size_t>((c + step) % 4)];
                if (std::find(arms.begin(), arms.end(), n) == arms.end()) arms.push_back(n);
            }
        }
        return arms;
    }
    std::vector<int> ThinOf(const std::vector<int>& tiles) const {
        std::vector<int> thin;
        for (int t : tiles)
            if (!R(t).thick) thin.push_back(t);
        return thin;
    }

    // The five full stars around the centre, ordered clockwise from the top, after the centre.
    std::vector<int> Stars() {
        // Five thick tiles can meet at a vertex only with their 72 degree corners, as 5 times 72
        // is already 360. Such a vertex is therefore fully surrounded and needs no test for the
        // rim.
        std::vector<int> full;
        for (int id = 0; id < static_cast<int>(vertices.size()); ++id) {
            const Vertex& v = V(id);
            bool thick = v.tiles.size() == 5;
            for (int t : v.tiles) thick = thick && R(t).thick;
            if (thick) full.push_back(id);
        }
        std::sort(full.begin(), full.end(), [&](int a, int b) {
            return std::hypot(V(a).x, V(a).y) < std::hypot(V(b).x, V(b).y);
        });
        // The size is tested first, so full[0] is not read from an empty list. The nearest star
        // must lie within half an edge of the origin. Generate looks at the error before it uses
        // the empty result.
        if (full.size() < 6 || std::hypot(V(full[0]).x, V(full[0]).y) > kEdge * 0.5) {
            error = "the crop has no full star at its centre and five around it";
            return {};
        }
        // The sort leaves out the first entry: the centre stays star 0, and the five next nearest
        // become stars 1 to 5.
        std::vector<int> stars(full.begin(), full.begin() + 6);
        std::sort(stars.begin() + 1, stars.end(), [&](int a, int b) {
            return ClockwiseFromTop(V(a).x, V(a).y, 0, 0) < ClockwiseFromTop(V(b).x, V(b).y, 0, 0);
        });
        return stars;
    }

    // Three rhombi around one vertex, which together fill a hexagon. Once taken, a cube belongs to
    // one star and is no longer offered to the others.
    struct Cube {
        int corner;                 // the vertex the three rhombi share
        std::vector<int> tiles;
        char ring;                  // 'B': one thick, two thin; 'D': two thick, one thin
        double cx, cy;              // centre of its hexagon
        bool taken = false;
    };

    std::vector<Cube> Cubes() const {
        std::vector<Cube> cubes;
        for (int id = 0; id < static_cast<int>(vertices.size()); ++id) {
            const Vertex& v = V(id);
            if (v.tiles.size() != 3) continue;
            double sum = 0;
            int thick = 0;
            for (int t : v.tiles) sum += AngleAt(t, CornerOf(t, id)), thick += R(t).thick;
            if (std::fabs(sum - 360.0) > 1e-6) continue;   // a corner at the crop's rim
            const std::vector<int> arms = Arms(id);
            // At 360 degrees only two mixes are possible: one thick and two thin (72 + 144 + 144)
            // or two thick and one thin (108 + 108 + 144). So anything but one thick tile is 'D'.
            Cube c{id, v.tiles, thick == 1 ? 'B' : 'D', v.x, v.y};
            // With edges u, v and w from the shared corner, u and v + w are opposite corners of
            // the hexagon. Their midpoint, half of u + v + w, is its centre.
            for (int a : arms) c.cx += (V(a).x - v.x) / 2, c.cy += (V(a).y - v.y) / 2;
            cubes.push_back(c);
        }
        return cubes;
    }

    // The returned position is what ClickMatching works with. The group stays 0 until the caller
    // has sorted its ring and numbers it.
    int AddElement(int star, char ring, std::vector<int> tiles, double px, double py) {
        Element e;
        e.star = star;
        e.ring = ring;
        e.tiles = std::move(tiles);
        e.clickable = ring == 'A' ? std::vector<int>{} : ThinOf(e.tiles);
        e.px = px, e.py = py;
        elements.push_back(std::move(e));
        return static_cast<int>(elements.size()) - 1;
    }

    void Elements(const std::vector<int>& stars) {
        ClickMatching matching(elements);
        std::vector<std::vector<int>> suns(6);
        // Rings A and C of every star first: the flowers must all find a click tile.
        for (int s = 0; s < 6; ++s) {
            const Vertex& star = V(stars[static_cast<std::size_t>(s)]);
            std::vector<int> sun = star.tiles;
            // Faces are numbered 1 to 5 by the direction of their centroids, clockwise from the
            // top of their own star.
            std::sort(sun.begin(), sun.end(), [&](int a, int b) {
                return ClockwiseFromTop(R(a).cx, R(a).cy, star.x, star.y) <
                       ClockwiseFromTop(R(b).cx, R(b).cy, star.x, star.y);
            });
            for (int g = 0; g < 5; ++g) {
                const int e = AddElement(s, 'A', {sun[static_cast<std::size_t>(g)]}, star.x, star.y);
                elements[static_cast<std::size_t>(e)].group = g + 1;
            }
            std::vector<int> tips;
            // Two corners on from the star's corner is the far tip of the face. Star, centroid and
            // tip lie on one line, so flowers are numbered in the same sense as the faces.
            for (int t : sun) tips.push_back(R(t).v[static_cast<std::size_t>((CornerOf(t, stars[static_cast<std::size_t>(s)]) + 2) % 4)]);
            std::sort(tips.begin(), tips.end(), [&](int a, int b) {
                return ClockwiseFromTop(V(a).x, V(a).y, star.x, star.y) < ClockwiseFromTop(V(b).x, V(b).y, star.x, star.y);
            });
            for (int g = 0; g < 5; ++g) {
                const Vertex& tip = V(tips[static_cast<std::size_t>(g)]);
                std::vector<int> flower;
                // A flower is what surrounds the tip apart from this star's own faces, which
                // already form ring A.
                for (int t : tip.tiles)
                    if (std::find(sun.begin(), sun.end(), t) == sun.end()) flower.push_back(t);
                const int e = AddElement(s, 'C', flower, tip.x, tip.y);
                elements[static_cast<std::size_t>(e)].group = g + 1;
                if (!matching.Add(e)) error = engine::Format("flower {0} of star {1} finds no thin tile of its own", g + 1, s);
            }
            suns[static_cast<std::size_t>(s)] = sun;
        }
        // Made once for all stars, so that taken carries over from one to the next. The vector
        // does not grow afterwards, which keeps the pointers in candidates valid.
        std::vector<Cube> cubes = Cubes();
        for (int s = 0; s < 6; ++s) {
            const Vertex& star = V(stars[static_cast<std::size_t>(s)]);
            // Stars choose in order and B goes before D, so the order of these loops decides who
            // gets a cube or a thin tile that several could use.
            for (char ring : {'B', 'D'}) {
                std::vector<Cube*> candidates;
                for (Cube& c : cubes)
                    if (c.ring == ring && !c.taken) candidates.push_back(&c);
                auto distance = [&](const Cube* c) { return std::hypot(c->cx - star.x, c->cy - star.y) / kEdge; };
                std::sort(candidates.begin(), candidates.end(), [&](const Cube* a, const Cube* b) {
                    // Distances are compared in whole millionths of an edge. Cubes equally far by
                    // symmetry then tie despite rounding noise, and the angle decides. Rounding
                    // each value, rather than testing a difference against a tolerance, keeps the
                    // order consistent for std::sort.
                    const long long da = std::llround(distance(a) * 1e6), db = std::llround(distance(b) * 1e6);
                    if (da != db) return da < db;
                    return ClockwiseFromTop(a->cx, a->cy, star.x, star.y) < ClockwiseFromTop(b->cx, b->cy, star.x, star.y);
                });
                std::vector<std::pair<int, const Cube*>> ring10;
                for (Cube* c : candidates) {
                    const int e = AddElement(s, ring, c->tiles, V(c->corner).x, V(c->corner).y);
                    // The new element is the last one and owns no tile after a failed Add, so it
                    // can be removed without shifting other positions. Its cube stays free for a
                    // later star.
                    if (!matching.Add(e)) {
                        elements.pop_back();
                        continue;
                    }
                    c->taken = true;
                    ring10.emplace_back(e, c);
                    StarReach& reach = report.reach[static_cast<std::size_t>(s)];
                    (ring == 'B' ? reach.farthestB : reach.farthestD) =
                        std::max(ring == 'B' ? reach.farthestB : reach.farthestD, distance(c));
                    if (ring10.size() == 10) break;
                }
                // A ring needs exactly ten cubes. Returning here skips Settle, so the elements
                // have no click tiles; Generate stops on the error.
                if (ring10.size() != 10) {
                    error = engine::Format("star {0} finds only {1} cubes for ring {2}", s, static_cast<int>(ring10.size()),
                                           std::string(1, ring));
                    return;
                }
                // Cube centres, clockwise from the top around the star.
                std::vector<std::pair<double, int>> order;
                // Cubes were taken nearest first, but are numbered by direction: the first one
                // taken may well end up as group 6.
                for (auto [e, c] : ring10) order.emplace_back(ClockwiseFromTop(c->cx, c->cy, star.x, star.y), e);
                std::sort(order.begin(), order.end());
                for (int g = 0; g < 10; ++g) elements[static_cast<std::size_t>(order[static_cast<std::size_t>(g)].second)].group = g + 1;
            }
        }
        matching.Settle();
    }

    CropFile Crop() {
        // Tiles in file order from the centre out, clockwise from the top at equal distance.
        std::vector<int> order(rhombi.size());
        std::iota(order.begin(), order.end(), 0);
        // Uses the same rounding to millionths as the cube sort, so tiles at equal distance follow
        // the angle and not rounding noise.
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const long long da = std::llround(std::hypot(R(a).cx, R(a).cy) / kEdge * 1e6);
            const long long db = std::llround(std::hypot(R(b).cx, R(b).cy) / kEdge * 1e6);
            if (da != db) return da < db;
            return ClockwiseFromTop(R(a).cx, R(a).cy, 0, 0) < ClockwiseFromTop(R(b).cx, R(b).cy, 0, 0);
        });
        // The inverse of order: if order[0] is rhombus 42, indexOf[42] is 0. A tile's index thus
        // equals its place in crop.tiles.
        std::vector<int> indexOf(rhombi.size());
        for (std::size_t i = 0; i < order.size(); ++i) indexOf[static_cast<std::size_t>(order[i])] = static_cast<int>(i);

        // Names: each element names its click tile first (suffix a), then its other tiles
        // clockwise around where they gather. A tile lists the element it is the click tile of
        // first, then the others in the order the elements were made.
        std::vector<std::vector<std::string>> clickName(rhombi.size()), otherNames(rhombi.size());
        std::vector<int> mask(rhombi.size(), 0);
        for (const Element& e : elements) {
            std::vector<int> tiles = e.tiles;
            std::sort(tiles.begin(), tiles.end(), [&](int a, int b) {
                // Putting the click tile first gives it the suffix a. Ring A has clickTile -1,
                // which equals no tile, so only the angle would count there.
                if ((a == e.clickTile) != (b == e.clickTile)) return a == e.clickTile;
                return ClockwiseFromTop(R(a).cx, R(a).cy, e.px, e.py) < ClockwiseFromTop(R(b).cx, R(b).cy, e.px, e.py);
            });
            const std::string id = RizezOvoridoElementId::MakeElementId(e.star, e.ring, e.group);
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                const int t = tiles[i];
                const std::string name = id + static_cast<char>('a' + i);
                (t == e.clickTile ? clickName : otherNames)[static_cast<std::size_t>(t)].push_back(name);
                // A click value is assigned, while the other values are added as bits, since a
                // tile can belong to several elements.
                if (t == e.clickTile) mask[static_cast<std::size_t>(t)] = e.ring == 'B' ? 10 : e.ring == 'C' ? 4 : 2;
                else if (e.ring == 'A') mask[static_cast<std::size_t>(t)] |= 1 | 16;
                else mask[static_cast<std::size_t>(t)] |= 16;
            }
        }

        CropFile crop;
        crop.generation = kGeneration;
        crop.groupMaskLegend =
            "1: a sun face of a star (ring A); 2: the click tile of a blue cube (ring D); 4: the click tile of a "
            "flower (ring C); 8 with 2, that is 10: the click tile of a green cube (ring B); 16: a tile of one or "
            "more elements that is no element's click tile. A click tile carries its click value alone; 0 is a "
            "decor tile, part of no element.";
        for (int r : order) {
            Tile t;
            t.tileIndex = indexOf[static_cast<std::size_t>(r)];
            t.thick = R(r).thick;
            const bool click = !clickName[static_cast<std::size_t>(r)].empty();
            // Elements handled after the click was set may have added 16 again, so both plain bits
            // are cleared: 2 | 16 = 18 becomes 2, whatever order the elements came in.
            t.groupMask = click ? mask[static_cast<std::size_t>(r)] & ~(1 | 16) : mask[static_cast<std::size_t>(r)];
            t.names = clickName[static_cast<std::size_t>(r)];
            for (auto& n : otherNames[static_cast<std::size_t>(r)]) t.names.push_back(n);
            for (int id : R(r).v) {
                const Vertex& v = V(id);
                // Tiles that share a vertex get the same float bits, as they narrow the same
                // stored doubles. Check relies on this when it compares corners with ==.
                t.corners.push_back({static_cast<float>(v.x), static_cast<float>(v.y), v.index});
            }
            (t.names.empty() ? report.decorTiles : report.coreTiles)++;
            crop.tiles.push_back(std::move(t));
        }
        crop.tileCount = static_cast<int>(crop.tiles.size());
        report.elements = static_cast<int>(elements.size());
        for (const Element& e : elements) report.clickTiles += e.clickTile >= 0;
        return crop;
    }

    // Reads the groups set by Elements, so it must run after it. Tours hold element ids, without
    // the letter that names a single tile.
    TourFile Tours() const {
        TourFile file;
        file.generation = kGeneration;
        for (int s = 0; s < 6; ++s) {
            for (char letter : {'A', 'B', 'C', 'D'}) {
                if (s == 0 && letter != 'A') continue;   // the centre's other rings are walked from the click
                RizezOvoridoTour tour;
                tour.starIndex = s;
                // The ring is filled in before the name, which is made from it.
                RizezOvoridoInstrument::RingOf(letter, tour.ring);
                tour.tourName = s == 0 ? engine::Format("centre/{0}", tour.ring) : tour.ToString();
                std::vector<std::pair<int, std::string>> steps;
                for (const Element& e : elements)
                    if (e.star == s && e.ring == letter)
                        steps.emplace_back(e.group, RizezOvoridoElementId::MakeElementId(e.star, e.ring, e.group));
                // Sorts by the group as a number, so 10 follows 9. Sorted as text, group 10 would
                // come before group 2.
                std::sort(steps.begin(), steps.end());
                for (auto& step : steps) tour.elementIds.push_back(step.second);
                file.tours.push_back(std::move(tour));
            }
        }
        return file;
    }
};

// What the generated crop and tours must hold, checked with the room's own readers.
std::string Check(const CropFile& crop, const TourFile& tours, const Report& report) {
    // Returns the first problem found, or an empty string when all holds. With three lines through
    // nearly one point, the rounding in Crossing could not be relied on.
    if (report.closestLineToCrossing < 1e-6) return "three grid lines meet at one point";
    std::map<std::string, int> clicks;   // clickable element -> click tiles
    std::set<std::string> onTiles;
    for (const Tile& t : crop.tiles) {
        for (const std::string& id : RizezOvoridoElementId::ComputeElementIds(t.names)) onTiles.insert(id);
        if (auto id = RizezOvoridoElementId::ComputeClickableElementId(t.thick, t.groupMask, t.names)) ++clicks[*id];
    }
    for (const std::string& id : onTiles) {
        const char ring = RizezOvoridoElementId::RingLetterOf(id);
        // Looks before it reads, because operator[] would add an entry for an id without clicks.
        const int n = clicks.count(id) ? clicks[id] : 0;
        // Sun faces are exempt, as ring A gets no click tiles. Every other element found on a tile
        // must have exactly one.
        if (ring != 'A' && n != 1) return engine::Format("element {0} has {1} click tiles", id, n);
    }
    for (const RizezOvoridoTour& tour : tours.tours)
        for (const std::string& id : tour.elementIds)
            if (!onTiles.count(id)) return "tour element " + id + " lies on no tile";
    // The room works out the outer stars from the crop by itself. Each must be the vertex where
    // face A1 of the same number has a corner, or the two numberings would disagree.
    for (int s = 1; s <= 5; ++s) {
        FullStar star;
        std::string error;
        if (!RizezOvoridoStarReflection::TryFindStarVertex(crop, s, star, error)) return error;
        bool onSun = false;
        for (const Tile& t : crop.tiles)
            for (const std::string& id : RizezOvoridoElementId::ComputeElementIds(t.names))
                if (id == engine::Format("{0}A1", s))
                    for (const Corner& c : t.corners) onSun = onSun || (c.x == star.x && c.y == star.y);
        if (!onSun) return engine::Format("star {0} of the reflection is not the star of ring {0}A", s);
    }
    return {};
}

}  // namespace

// A Result with an error may still carry a crop and tours when Check was the one to object, so
// callers must test the error first.
Result Generate() {
    Builder b;
    b.LayTiles();
    const std::vector<int> stars = b.Stars();
    Result result;
    if (b.error.empty()) b.Elements(stars);
    if (!b.error.empty()) {
        result.error = b.error;
        return result;
    }
    result.crop = b.Crop();
    result.tours = b.Tours();
    // Copied only after Crop, which fills in the core, decor, element and click tile counts.
    result.report = b.report;
    result.error = Check(result.crop, result.tours, result.report);
    return result;
}

std::string Describe(const Report& r) {
    std::ostringstream s;
    s << r.tiles << " tiles (" << r.thick << " thick, " << r.thin << " thin), " << r.coreTiles << " in the core, "
      << r.decorTiles << " decor; " << r.elements << " elements, " << r.clickTiles << " click tiles; third grid line "
      << engine::ToString(r.closestLineToCrossing, "0.0000") << " from any crossing\n";
    // Star 0 is the centre. The distances are in edge lengths, as Elements divided them by kEdge.
    for (int star = 0; star < 6; ++star)
        s << "star " << star << ": farthest ring-B cube " << engine::ToString(r.reach[static_cast<std::size_t>(star)].farthestB, "0.000")
          << " edges, farthest ring-D cube " << engine::ToString(r.reach[static_cast<std::size_t>(star)].farthestD, "0.000")
          << " edges\n";
    return s.str();
}

}  // namespace museum::RizezOvorido::cropgen
