/*
 * Models triads as graph nodes numbered 0 to 27 and joins two of them when one note moves by a
 * semitone. OneSemitoneApart is the one test of that rule: Edges applies it to the pairs of nodes,
 * Walk searches those edges for a closed tour through Extend, and Timeline turns the tour into
 * timed entries that TimelineJson writes out. LayoutPoint rests on the same test by way of
 * ClusterOf. Nothing is cached, so a call to Timeline or TimelineFrames runs the search again.
 */
#include "rooms/voices/cube_dance.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace museum::cubedance {

namespace {

// The % operator takes the sign of its left operand, so the second step lifts a negative remainder
// into range: Mod(-1, 12) is 11. The modulus must be above 0.
int Mod(int v, int m) { return ((v % m) + m) % m; }

const char* const kPitchNames[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

bool Contains(const std::array<int, 3>& set, int pc) { return std::find(set.begin(), set.end(), pc) != set.end(); }

// Depth-first search for a cycle through every node, from `path`'s first node.
bool Extend(std::vector<int>& path, std::vector<bool>& visited, const std::vector<std::vector<int>>& next) {
    // With 28 nodes on the path, the tour counts only if the last one is joined to the first. The
    // first is then added once more, so a finished path holds 29 entries.
    if (static_cast<int>(path.size()) == kNodeCount) {
        const auto& last = next[path.back()];
        if (std::find(last.begin(), last.end(), path.front()) == last.end()) return false;
        path.push_back(path.front());
        return true;
    }
    for (int n : next[path.back()]) {
        if (visited[n]) continue;
        visited[n] = true;
        path.push_back(n);
        if (Extend(path, visited, next)) return true;
        // A dead end takes back both the step and its mark, so path and visited agree again before
        // the next neighbour is tried.
        path.pop_back();
        visited[n] = false;
    }
    return false;
}

}  // namespace

Triad NodeAt(int index) {
    index = Mod(index, kNodeCount);
    if (index < 12) return {TriadType::Major, index};
    if (index < 24) return {TriadType::Minor, index - 12};
    return {TriadType::Augmented, index - 24};
}

int IndexOf(const Triad& t) {
    switch (t.type) {
        case TriadType::Major: return Mod(t.root, 12);
        case TriadType::Minor: return 12 + Mod(t.root, 12);
        // Augmented roots fold to 0 to 3, because roots four apart give the same notes: root 7
        // becomes 3 and so index 27.
        case TriadType::Augmented: return 24 + Mod(t.root, 4);
    }
    return 0;
}

std::array<int, 3> PitchClasses(const Triad& t) {
    const int r = Mod(t.root, 12);
    switch (t.type) {
        case TriadType::Major: return {r, Mod(r + 4, 12), Mod(r + 7, 12)};
        case TriadType::Minor: return {r, Mod(r + 3, 12), Mod(r + 7, 12)};
        // The folded root is 3 at most, so adding 8 stays within 11 and needs no wrap.
        case TriadType::Augmented: return {Mod(r, 4), Mod(r, 4) + 4, Mod(r, 4) + 8};
    }
    return {0, 0, 0};
}

const char* PitchName(int pitchClass) { return kPitchNames[Mod(pitchClass, 12)]; }

std::string Name(const Triad& t) {
    const int root = t.type == TriadType::Augmented ? Mod(t.root, 4) : Mod(t.root, 12);
    std::string s = PitchName(root);
    if (t.type == TriadType::Minor) s += "m";
    if (t.type == TriadType::Augmented) s += "+";
    return s;
}

std::string NoteNames(const Triad& t) {
    const auto pcs = PitchClasses(t);
    return std::string(PitchName(pcs[0])) + " " + PitchName(pcs[1]) + " " + PitchName(pcs[2]);
}

const char* TypeTag(TriadType type) {
    switch (type) {
        case TriadType::Major: return "Maj";
        case TriadType::Minor: return "Min";
        case TriadType::Augmented: return "Aug";
    }
    return "Maj";
}

std::array<float, 3> KindColour(TriadType type) {
    switch (type) {
        case TriadType::Major: return {1.0f, 0.55f, 0.25f};
        case TriadType::Minor: return {0.35f, 0.6f, 1.0f};
        case TriadType::Augmented: return {0.85f, 0.75f, 1.0f};
    }
    return {1, 1, 1};
}

bool OneSemitoneApart(const Triad& a, const Triad& b, int* departing, int* arriving) {
    const auto pa = PitchClasses(a), pb = PitchClasses(b);
    int leaves = -1, comes = -1, moved = 0;
    for (int pc : pa)
        if (!Contains(pb, pc)) leaves = pc, ++moved;
    for (int pc : pb)
        if (!Contains(pa, pc)) comes = pc;
    // Equal triads give 0 moved notes and fail here. With exactly 1, one note arrives as well,
    // since both sets hold three different notes.
    if (moved != 1) return false;
    // Steps 1 and 11 are a semitone up and down. C major to E minor: 0 leaves, 11 comes, step 11,
    // joined. C major to A minor: 7 leaves, 9 comes, step 2, not joined.
    const int step = Mod(comes - leaves, 12);
    if (step != 1 && step != 11) return false;
    if (departing) *departing = leaves;
    if (arriving) *arriving = comes;
    return true;
}

std::vector<std::pair<int, int>> Edges() {
    std::vector<std::pair<int, int>> edges;
    for (int i = 0; i < kNodeCount; ++i)
        for (int j = i + 1; j < kNodeCount; ++j)
            if (OneSemitoneApart(NodeAt(i), NodeAt(j))) edges.emplace_back(i, j);
    return edges;
}

int ClusterOf(const Triad& t) {
    if (t.type == TriadType::Augmented) return Mod(t.root, 4);
    // C major (0, 4, 7) stands beside triad 0 (0, 4, 8), while C minor (0, 3, 7) stands beside
    // triad 3 (3, 7, 11).
    for (int k = 0; k < 4; ++k)
        if (OneSemitoneApart(t, {TriadType::Augmented, k})) return k;
    return 0;
}

std::vector<int> Walk() {
    std::vector<std::vector<int>> next(kNodeCount);
    for (const auto& [a, b] : Edges()) {
        next[a].push_back(b);
        next[b].push_back(a);
    }
    for (auto& n : next) std::sort(n.begin(), n.end());
    std::vector<int> path{IndexOf({TriadType::Major, 0})};
    std::vector<bool> visited(kNodeCount, false);
    // The start must be marked before the search, or Extend could step onto it again in mid-path.
    visited[path[0]] = true;
    // A failed search gives an empty list, from which Timeline makes no entries and TimelineFrames
    // returns 0.
    if (!Extend(path, visited, next)) return {};
    return path;
}

std::array<float, 2> LayoutPoint(int index) {
    const Triad t = NodeAt(index);
    const int k = ClusterOf(t);
    const double pi = std::acos(-1.0);
    const double phi = pi / 2 + k * pi / 2;
    const double cx = kRingRadius * std::cos(phi), cy = kRingRadius * std::sin(phi);
    if (t.type == TriadType::Augmented) return {static_cast<float>(cx), static_cast<float>(cy)};
    // The cluster's own frame: u along the ring towards the next augmented triad, n outwards.
    const double ux = -std::sin(phi), uy = std::cos(phi), nx = std::cos(phi), ny = std::sin(phi);
    // Slot j, outer to inner: the majors k, k + 8, k + 4 at 120, 180, 240 degrees from u,
    // the minors (k + 1), (k + 1) + 8, (k + 1) + 4 at 60, 0, -60 degrees: a major and its
    // parallel minor hold the same slot on either side of a gap.
    const int base = t.type == TriadType::Major ? k : k + 1;
    int slot = 0;
    // Steps of 8 semitones run through the cluster's three roots. For k = 0 the majors are 0, 8,
    // 4, so E major (root 4) gets slot 2 and 240 degrees.
    for (int j = 0; j < 3; ++j)
        if (Mod(base + 8 * j, 12) == Mod(t.root, 12)) slot = j;
    const double alpha = (t.type == TriadType::Major ? 120.0 + 60.0 * slot : 60.0 - 60.0 * slot) * pi / 180;
    // C major has k = 0, phi = 90 degrees, centre (0, 7) and alpha = 120 degrees, which puts it at
    // about (1.1, 8.9).
    const double x = cx + kClusterRadius * (std::cos(alpha) * ux + std::sin(alpha) * nx);
    const double y = cy + kClusterRadius * (std::cos(alpha) * uy + std::sin(alpha) * ny);
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::string Smpte(int frame) {
    // Negative frames count as 0. Frame 60 is 2 seconds and 10 frames, "00:00:02:10".
    frame = std::max(0, frame);
    const int ff = frame % kFramesPerSecond, seconds = frame / kFramesPerSecond;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60, ff);
    return buf;
}

std::vector<TimedChord> Timeline() {
    const std::vector<int> walk = Walk();
    std::vector<TimedChord> out;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const Triad t = NodeAt(walk[i]);
        TimedChord e;
        e.startFrame = static_cast<int>(i) * kFramesPerChord;
        // In a full walk of 29 entries the last one starts at 28 * 50 = 1400 and lasts 75 frames,
        // so TimelineFrames gives 1475, or 59 seconds.
        e.durationFrames = i + 1 == walk.size() ? kLastChordFrames : kFramesPerChord;
        e.chord = Name(t);
        e.type = TypeTag(t.type);
        e.root = t.root;
        e.smpte = Smpte(e.startFrame);
        out.push_back(std::move(e));
    }
    return out;
}

int TimelineFrames() {
    const auto entries = Timeline();
    return entries.empty() ? 0 : entries.back().startFrame + entries.back().durationFrames;
}

std::string TimelineJson(const std::vector<TimedChord>& entries) {
    std::string s = "[\n";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TimedChord& e = entries[i];
        char buf[256];
        // The strings go in without JSON escaping, so they must hold no quote or backslash; the
        // names and tags that Timeline fills in have none. The last row gets no comma, as JSON
        // requires.
        std::snprintf(buf, sizeof buf,
                      "    {\"startFrame\": %d, \"durationFrames\": %d, \"chord\": \"%s\", \"type\": \"%s\", \"root\": %d, "
                      "\"smpte\": \"%s\"}%s\n",
                      e.startFrame, e.durationFrames, e.chord.c_str(), e.type.c_str(), e.root, e.smpte.c_str(),
                      i + 1 < entries.size() ? "," : "");
        s += buf;
    }
    s += "]\n";
    return s;
}

}  // namespace museum::cubedance
