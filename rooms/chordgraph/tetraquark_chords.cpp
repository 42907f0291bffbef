#include "rooms/chordgraph/tetraquark_chords.hpp"

#include <algorithm>

namespace museum::tetraquark {

namespace {

int Mod12(int v) { return ((v % 12) + 12) % 12; }

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        at += to.size();
    }
}

// Root names: dominant sevenths (and the diminished and flat-five chords) take flats but C#
// and F#; minor and half-diminished sevenths take sharps but Bb.
constexpr std::array<const char*, 12> kFlatRoots{"C", "C♯", "D", "E♭", "E", "F", "F♯", "G", "A♭", "A", "B♭", "B"};
constexpr std::array<const char*, 12> kSharpRoots{"C", "C♯", "D", "D♯", "E", "F", "F♯", "G", "G♯", "A", "B♭", "B"};
constexpr std::array<int, 7> kNatural{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<char, 7> kLetters{'C', 'D', 'E', 'F', 'G', 'A', 'B'};

struct Kind {
    const char* type;
    std::array<int, 4> intervals;
    const char* suffix;
    const char* spelled;
    bool sharps;
};

constexpr std::array<Kind, 5> kKinds{{
    {"dim7", {0, 3, 6, 9}, "°7", "diminished seventh", false},
    {"m7b5", {0, 3, 6, 10}, "m7♭5", "half-diminished seventh", true},
    {"m7", {0, 3, 7, 10}, "m7", "minor seventh", true},
    {"7b5", {0, 4, 6, 10}, "7♭5", "seventh flat five", false},
    {"7", {0, 4, 7, 10}, "7", "dominant seventh", false},
}};

bool Matches(const std::array<int, 4>& pcs, int root, const std::array<int, 4>& intervals) {
    for (int i : intervals)
        if (std::find(pcs.begin(), pcs.end(), Mod12(root + i)) == pcs.end()) return false;
    return true;
}

// The letter of a root name and its natural pitch class.
int LetterIndex(const std::string& rootName) {
    for (int i = 0; i < 7; ++i)
        if (rootName[0] == kLetters[i]) return i;
    return 0;
}

// A chord tone `steps` letters above the root, spelled on that letter when one accidental
// reaches it, else with the family's spelling.
std::string SpellTone(const std::string& rootName, int steps, int pc, bool sharps) {
    const int letter = (LetterIndex(rootName) + steps) % 7;
    int delta = Mod12(pc - kNatural[letter]);
    if (delta > 6) delta -= 12;
    std::string name(1, kLetters[letter]);
    if (delta == 0) return name;
    if (delta == 1) return name + "♯";
    if (delta == -1) return name + "♭";
    return (sharps ? kSharpRoots : kFlatRoots)[pc];
}

struct Named {
    std::string name, chordName, type, notes;
    std::vector<int> pitchClasses;
};

Named NameChord(std::array<int, 4> pcs) {
    std::sort(pcs.begin(), pcs.end());
    Named n;
    // The one chord of the graph known by another name: the half-diminished seventh on G#
    // read from its bass D, as the sixth chord with a raised eleventh.
    if (pcs == std::array<int, 4>{2, 6, 8, 11}) {
        n.name = "D6♯11";
        n.chordName = "D sixth sharp eleventh";
        n.type = "m7b5";
        n.notes = "D F♯ G♯ B";
        n.pitchClasses = {2, 6, 8, 11};
        return n;
    }
    for (const Kind& k : kKinds) {
        int root = -1;
        for (int r : pcs) {
            if (!Matches(pcs, r, k.intervals)) continue;
            // A diminished seventh is named from its lowest note, a flat-five chord from
            // its root below F#.
            if (k.intervals == std::array<int, 4>{0, 3, 6, 9}) {
                root = pcs[0];
                break;
            }
            if (k.intervals == std::array<int, 4>{0, 4, 6, 10} && r >= 6) continue;
            root = r;
            break;
        }
        if (root < 0) continue;
        const std::string rootName = (k.sharps ? kSharpRoots : kFlatRoots)[root];
        n.name = rootName + k.suffix;
        n.chordName = rootName + " " + k.spelled;
        n.type = k.type;
        for (int i = 0; i < 4; ++i) {
            const int pc = Mod12(root + k.intervals[i]);
            n.pitchClasses.push_back(pc);
            if (i) n.notes += ' ';
            n.notes += i == 0 ? rootName : SpellTone(rootName, 2 * i, pc, k.sharps);
        }
        return n;
    }
    return n;
}

std::string Join(const std::vector<int>& v, const char* sep) {
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i) s += (i ? sep : "") + std::to_string(v[i]);
    return s;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

int DirectionIndex(std::string_view name) {
    for (int i = 0; i < static_cast<int>(kDirections.size()); ++i)
        if (kDirections[i] == name) return i;
    return -1;
}

std::string RewriteSigns(std::string text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> keys{{{"\"X+\"", "\"XP\""},
                                                                                        {"\"X-\"", "\"XM\""},
                                                                                        {"\"Y+\"", "\"YP\""},
                                                                                        {"\"Y-\"", "\"YM\""},
                                                                                        {"\"Z+\"", "\"ZP\""},
                                                                                        {"\"Z-\"", "\"ZM\""},
                                                                                        {"\"W+\"", "\"WP\""},
                                                                                        {"\"W-\"", "\"WM\""}}};
    for (const auto& [from, to] : keys) ReplaceAll(text, from, to);
    ReplaceAll(text, "♭", "b");
    ReplaceAll(text, "♯", "#");
    ReplaceAll(text, "°", "dim");
    return text;
}

std::array<int, 4> CornerVoices(int tesseract, int code) {
    std::array<int, 4> v{};
    for (int axis = 0; axis < 4; ++axis) v[axis] = Mod12(tesseract + 3 * axis + ((code >> axis) & 1));
    return v;
}

std::vector<ChordRecord> BuildGraph() {
    std::vector<ChordRecord> chords;
    auto setOf = [](std::array<int, 4> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // Names of every corner first, so that neighbour references can be written.
    std::array<std::array<std::string, 16>, 3> idOf;
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 16; ++c) idOf[t][c] = NameChord(CornerVoices(t, c)).name;

    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 16; ++c) {
            const std::array<int, 4> voices = CornerVoices(t, c);
            CornerRecord corner;
            corner.tesseract = std::string(kTesseracts[t]);
            corner.code = c;
            corner.voices = voices;
            for (int axis = 0; axis < 4; ++axis) {
                const int bit = 1 << axis;
                // "X+" raises voice X (bit 0 from 0 to 1), "X-" lowers it back.
                if (!(c & bit)) corner.neighbors[2 * axis] = idOf[t][c | bit];
                else corner.neighbors[2 * axis + 1] = idOf[t][c & ~bit];
            }
            auto same = std::find_if(chords.begin(), chords.end(), [&](const ChordRecord& r) {
                std::array<int, 4> a{};
                std::copy_n(r.pitchClasses.begin(), 4, a.begin());
                return setOf(a) == setOf(voices);
            });
            if (same == chords.end()) {
                const Named n = NameChord(voices);
                ChordRecord r;
                r.id = n.name;
                r.simple = n.name;
                r.full = n.name + " (" + n.notes + " | " + Join(n.pitchClasses, " ") + ")";
                r.chordName = n.chordName;
                r.type = n.type;
                r.pitchClasses = n.pitchClasses;
                chords.push_back(std::move(r));
                same = chords.end() - 1;
            }
            same->memberships.push_back(std::move(corner));
        }
    // The diminished sevenths stand in two tesseracts: the visitor may switch there.
    for (ChordRecord& r : chords) {
        if (r.memberships.size() < 2) continue;
        r.shared = true;
        for (const CornerRecord& m : r.memberships) r.switchTargets.push_back(m.tesseract);
    }
    return chords;
}

std::string DataSetJson(const std::vector<ChordRecord>& chords) {
    std::string j = "{\"nodes\": [\n";
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const ChordRecord& r = chords[i];
        j += "{\"id\": " + Quoted(r.id) + ", \"full\": " + Quoted(r.full) + ", \"simple\": " + Quoted(r.simple) +
             ", \"chordName\": " + Quoted(r.chordName) + ", \"type\": " + Quoted(r.type) + ", \"pitchClasses\": [" +
             Join(r.pitchClasses, ", ") + "], \"memberships\": [";
        for (std::size_t m = 0; m < r.memberships.size(); ++m) {
            const CornerRecord& c = r.memberships[m];
            std::string bits, coords;
            for (int axis = 0; axis < 4; ++axis) {
                const bool set = (c.code >> axis) & 1;
                bits += set ? '1' : '0';
                coords += std::string(axis ? ", " : "") + (set ? "1" : "-1");
            }
            j += std::string(m ? ", " : "") + "{\"tesseract\": " + Quoted(c.tesseract) + ", \"bits\": " + Quoted(bits) +
                 ", \"coord4D\": [" + coords + "], \"neighbors\": {";
            for (std::size_t d = 0; d < kDirections.size(); ++d)
                j += std::string(d ? ", " : "") + Quoted(std::string(kDirections[d])) + ": " +
                     (c.neighbors[d] ? Quoted(*c.neighbors[d]) : "null");
            j += "}}";
        }
        j += "], \"shared\": " + std::string(r.shared ? "true" : "false") + ", \"switchTargets\": [";
        for (std::size_t s = 0; s < r.switchTargets.size(); ++s) j += (s ? ", " : "") + Quoted(r.switchTargets[s]);
        j += "]}";
        j += i + 1 < chords.size() ? ",\n" : "\n";
    }
    return j + "]}\n";
}

}  // namespace museum::tetraquark
