// The song data set's files: the index, a manifest and a chord file, each read from the same
// bytes, then the chord symbols of what was read and the checks of its folder names.
#include "fuzz_target.hpp"
#include "rooms/planets/lmd_songs.hpp"

namespace {

// Offers the same bytes to the index, manifest and chord file parsers in turn, each filling its
// own object, so a refusal by one does not stop the next. What a parser accepts goes on to the
// helpers that use it, and the chord entries are also checked for root and quality.
std::vector<fuzz::Seed> SongDataSetSeeds() {
    return {
        {"Index", fuzz::FromText(R"([{"short_folder":"Fifths_Wheel","track_id":"fifths_wheel","title":"T",)"
                                 R"("artist":"A","duration_seconds":50.4},{"short_folder":"../x","track_id":"/y"}])")},
        {"Manifest", fuzz::FromText(R"({"track_id":"t","title":"T","artist":"A","duration_seconds":12.5,)"
                                    R"("total_chord_changes":4,"midi_playable":true,"ttgo":750,"audioSync":-250,)"
                                    R"("audioSyncPresent":true,"ttgoPresent":true})")},
        {"ChordFile", fuzz::FromText(R"({"title":"T","chords":{"symbol":["N","Am7"," 11 ","12","-1","F#m7b5","C/E"],)"
                                     R"("timestamp":[0,1.5,3,4,5]}})")},
        {"WrongTypes", fuzz::FromText(R"({"items":{},"chords":[],"midi_playable":"yes","symbol":[1]})")},
        {"NullsAndHugeNumbers", fuzz::FromText(R"({"ttgo":1e300,"audioSync":null,"chords":{"symbol":null}})")},
        {"NotJson", fuzz::FromText("[{\"short_folder\":")},
    };
}

}  // namespace

ZELM_FUZZ_TARGET(song_data_set, SongDataSetSeeds) {
    const std::string_view text = fuzz::AsText(data, size);
    museum::ZelmIndexWrapper index;
    if (museum::ParseIndexText(text, index).ok())
        for (const auto& e : index.items) {
            // The answers are ignored: names like "../x" may be accepted or refused here, but the
            // check itself must cope with whatever text the index held.
            museum::IsSinglePathComponent(e.short_folder);
            museum::IsSinglePathComponent(e.track_id);
        }
    museum::ZelmManifest manifest;
    if (museum::ParseManifestText(text, manifest).ok()) {
        museum::TravelTimeOf(manifest);
        museum::AudioSyncOf(manifest);
    }
    museum::LmdJsonRoot chords;
    // Symbols such as "12", "-1" or "N" may or may not yield an entry, but an entry that comes out
    // must have a root from 0 to 11 and the exact quality "Major" or "Minor".
    if (museum::ParseChordFileText(text, chords).ok())
        for (const auto& e : museum::LmdJsonLoader::ParseChords(chords))
            if (e.rootNote < 0 || e.rootNote > 11 || (e.quality != "Major" && e.quality != "Minor")) __builtin_trap();
    return 0;
}
