/*
 * Types chords by the pitch classes that sound in them, and turns a type back into a display name.
 * Notes are first reduced to a table of voices per pitch class, so their order and octave don't
 * matter. ClassifyNotes tries the narrow patterns before the wide ones and returns the first hit.
 * ChordName trusts the stored type and looks for the root again in the same ascending order, so
 * both settle on the same one. The functions keep no state between calls.
 */
#include "rooms/orbifold/orbifold_state.hpp"

#include <algorithm>

namespace museum {

const char* ChordTypeName(ChordType t) {
    // Indexed by the enumerator's value, so the order here must follow ChordType exactly.
    static constexpr const char* kNames[kChordTypeCount] = {
        "Other",   "Major",   "Minor",       "Augmented", "Dom7",     "Maj7",     "MinMaj7",
        "Min7",    "Dim7",    "HalfDim",     "AugMaj7",   "Aug7",     "PureTritone",
        "PureNotes", "AnyMajor", "AnyMinor", "PureMajor", "PureMinor", "PureAug"};
    int i = static_cast<int>(t);
    return i >= 0 && i < kChordTypeCount ? kNames[i] : "Other";
}

const char* DistanceMetricName(DistanceMetric m) {
    return m == DistanceMetric::Manhattan ? "Manhattan" : "OptimalMatching";
}

namespace chords {

namespace {
// The remainder of a negative number is negative or zero in C++, hence the second step: -1 gives
// -1 + 12 = 11.
int Mod12(int v) { return ((v % 12) + 12) % 12; }

int DistinctCount(const PitchClassCounts& c) {
    return static_cast<int>(std::count_if(c.begin(), c.end(), [](int n) { return n > 0; }));
}

// True when exactly the pitch classes i + offsets[k] are present, holding want[k] voices
// (the want list matched as a multiset when `anyOrder`), for some i.
bool HoldsExactly(const PitchClassCounts& c, std::initializer_list<int> offsets, std::initializer_list<int> want,
                  bool anyOrder) {
    int distinct = DistinctCount(c);
    // With as many distinct pitch classes as offsets, and no zero in `want`, a match below leaves
    // no room for a foreign note. F major with two Fs has counts 2, 1, 1 at 5, 9 and 0, so {0, 4,
    // 7} fits at i = 5.
    if (distinct != static_cast<int>(offsets.size())) return false;
    for (int i = 0; i < 12; ++i) {
        std::vector<int> got;
        for (int o : offsets) got.push_back(c[Mod12(i + o)]);
        std::vector<int> w(want);
        if (anyOrder) {
            std::sort(got.begin(), got.end());
            std::sort(w.begin(), w.end());
        }
        if (got == w) return true;
    }
    return false;
}

// Other notes may sound as well. The lowest root from C upward wins when several fit, and `root`
// stays untouched when none does.
bool HasTriad(const PitchClassCounts& c, int third, int* root = nullptr) {
    for (int i = 0; i < 12; ++i)
        if (c[i] > 0 && c[Mod12(i + third)] > 0 && c[Mod12(i + 7)] > 0) {
            if (root) *root = i;
            return true;
        }
    return false;
}
}  // namespace

const char* PitchClassName(int pc) {
    static constexpr const char* kNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    return kNames[Mod12(pc)];
}

PitchClassCounts CountPitchClasses(std::span<const int> notes) {
    PitchClassCounts c{};
    for (int n : notes) ++c[Mod12(n)];
    return c;
}

// Asks for exactly four voices on the one pitch class, not just for a single pitch class.
bool IsPureNotes(const PitchClassCounts& c) { return std::any_of(c.begin(), c.end(), [](int n) { return n == 4; }) && DistinctCount(c) == 1; }
bool IsPureTritone(const PitchClassCounts& c) { return HoldsExactly(c, {0, 6}, {2, 2}, false); }
bool IsPureAug(const PitchClassCounts& c) { return HoldsExactly(c, {0, 4, 8}, {2, 1, 1}, true); }
bool IsPureMajor(const PitchClassCounts& c) { return HoldsExactly(c, {0, 4, 7}, {2, 1, 1}, false); }
bool IsPureMinor(const PitchClassCounts& c) { return HoldsExactly(c, {0, 3, 7}, {2, 1, 1}, false); }
bool IsAnyMajor(const PitchClassCounts& c) { return HasTriad(c, 4); }
bool IsAnyMinor(const PitchClassCounts& c) { return HasTriad(c, 3); }

// The list must start with 0, the root itself; the size is tested first, so an empty list is never
// indexed.
ChordType MatchTemplate(std::span<const int> iv, bool isTriad) {
    std::size_t want = isTriad ? 3 : 4;
    if (iv.size() != want || iv[0] != 0) return ChordType::Other;
    auto is = [&](std::initializer_list<int> t) { return std::equal(iv.begin(), iv.end(), t.begin(), t.end()); };
    if (isTriad) {
        if (is({0, 4, 7})) return ChordType::Major;
        if (is({0, 3, 7})) return ChordType::Minor;
        if (is({0, 4, 8})) return ChordType::Augmented;
        return ChordType::Other;
    }
    if (is({0, 4, 7, 10})) return ChordType::Dom7;
    if (is({0, 4, 7, 11})) return ChordType::Maj7;
    if (is({0, 3, 7, 11})) return ChordType::MinMaj7;
    if (is({0, 3, 7, 10})) return ChordType::Min7;
    if (is({0, 3, 6, 9})) return ChordType::Dim7;
    if (is({0, 3, 6, 10})) return ChordType::HalfDim;
    if (is({0, 4, 8, 11})) return ChordType::AugMaj7;
    if (is({0, 4, 8, 10})) return ChordType::Aug7;
    return ChordType::Other;
}

// Reads only which pitch classes are present, not how many voices they have. If r itself doesn't
// sound, no interval is 0 and the result is Other; the same goes for fewer than three or more than
// four distinct classes.
ChordType TemplateFromRoot(const PitchClassCounts& c, int r) {
    int iv[12];
    int n = 0;
    for (int p = 0; p < 12; ++p) {
        if (c[p] == 0) continue;
        // Insertion keeps the intervals ascending.
        int v = Mod12(p - r), k = n++;
        // For C, E, G, A heard from A (r = 9) the intervals arrive as 3, 7, 10, 0. The last one
        // moves the others up and takes the front, which gives {0, 3, 7, 10}, a Min7.
        for (; k > 0 && iv[k - 1] > v; --k) iv[k] = iv[k - 1];
        iv[k] = v;
    }
    return MatchTemplate(std::span<const int>(iv, n), n == 3);
}

ChordType ClassifyNotes(std::span<const int> notes) {
    if (notes.size() < 4) return ChordType::Other;
    PitchClassCounts c = CountPitchClasses(notes);
    // The doubled shapes have to come before the templates, which ignore doubling: C, C, E, G
    // would otherwise end as Major instead of PureMajor. C, E, E, G fails here and does become
    // Major.
    if (IsPureNotes(c)) return ChordType::PureNotes;
    if (IsPureTritone(c)) return ChordType::PureTritone;
    if (IsPureAug(c)) return ChordType::PureAug;
    if (IsPureMajor(c)) return ChordType::PureMajor;
    if (IsPureMinor(c)) return ChordType::PureMinor;
    if (DistinctCount(c) <= 2) return ChordType::Other;
    for (int r = 0; r < 12; ++r) {
        ChordType t = TemplateFromRoot(c, r);
        if (t != ChordType::Other) return t;
    }
    // Tried last, since these accept a triad inside a larger chord. C, E, G, A holds a C major
    // triad but has already left as Min7; C, D, E, G fits no template and ends here as AnyMajor.
    if (IsAnyMajor(c)) return ChordType::AnyMajor;
    if (IsAnyMinor(c)) return ChordType::AnyMinor;
    return ChordType::Other;
}

namespace {
const char* TemplateSuffix(ChordType t) {
    switch (t) {
        case ChordType::Minor: return "-";
        case ChordType::Augmented: return "+";
        case ChordType::Dom7: return "7";
        case ChordType::Maj7: return "Δ";
        case ChordType::MinMaj7: return "-Δ";
        case ChordType::Min7: return "-7";
        case ChordType::Dim7: return "°";
        case ChordType::HalfDim: return "ø";
        case ChordType::AugMaj7: return "+Δ";
        case ChordType::Aug7: return "+7";
        case ChordType::PureAug: return "+";
        default: return "";
    }
}

// Gives the lowest pitch class with that many voices, or 0 (C) when there is none. Of a tritone
// pair's two doubled notes, the lower one thus names the chord.
int FirstWith(const PitchClassCounts& c, int voices) {
    for (int p = 0; p < 12; ++p)
        if (c[p] == voices) return p;
    return 0;
}

// A triad with what else sounds: "C(+D)", "C-(+D)".
std::string TriadWithExtras(const PitchClassCounts& c, int third) {
    int root = 0;
    HasTriad(c, third, &root);
    std::string name = PitchClassName(root);
    if (third == 3) name += "-";
    std::string extras;
    for (int p = 0; p < 12; ++p) {
        // Skips the three notes of the triad. The extras follow in order from C, not from the
        // root, and a doubled note is listed once.
        if (c[p] == 0 || p == root || p == Mod12(root + third) || p == Mod12(root + 7)) continue;
        extras += extras.empty() ? "" : ",";
        extras += PitchClassName(p);
    }
    if (!extras.empty()) name += "(+" + extras + ")";
    return name;
}
}  // namespace

// The type must have been set from the same notes; it isn't worked out again here. A state typed
// Other shows its `simple` text.
std::string ChordName(const OrbifoldState* s) {
    if (!s) return "";
    ChordType t = s->chordType;
    PitchClassCounts c = CountPitchClasses(s->notes);
    switch (t) {
        case ChordType::Other: return s->simple;
        case ChordType::PureAug: return std::string(PitchClassName(FirstWith(c, 2))) + "+";
        case ChordType::PureNotes: return std::string(PitchClassName(FirstWith(c, 4))) + " unison";
        case ChordType::PureTritone: return std::string(PitchClassName(FirstWith(c, 2))) + " tritone";
        case ChordType::PureMajor: {
            int root = 0;
            HasTriad(c, 4, &root);
            return PitchClassName(root);
        }
        case ChordType::PureMinor: {
            int root = 0;
            HasTriad(c, 3, &root);
            return std::string(PitchClassName(root)) + "-";
        }
        case ChordType::AnyMajor: return TriadWithExtras(c, 4);
        case ChordType::AnyMinor: return TriadWithExtras(c, 3);
        default: break;
    }
    int root = 0;
    // A symmetric chord fits from several roots, and the lowest is taken: C, Eb, F#, A is a Dim7
    // from each of its notes and is shown as "C°". If no root fits the type, the name falls back
    // to C.
    for (int r = 0; r < 12; ++r)
        if (TemplateFromRoot(c, r) == t) {
            root = r;
            break;
        }
    return std::string(PitchClassName(root)) + TemplateSuffix(t);
}

}  // namespace chords
}  // namespace museum
