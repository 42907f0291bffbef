// "Info.txt" of a song folder in the visitor's "Songs" folder: the header, the rows of notes
// and triads with their decimals, and the card's info text made from what was read.
#include "fuzz_target.hpp"
#include "rooms/planets/song_manager.hpp"

namespace {
std::vector<fuzz::Seed> SongsFolderSeeds() {
    return {
        {"Song", fuzz::FromText("Name;Demo\nTitle;T\nArtist;A\nDtMinus;0.5\nPosType;P4D\nSongDelay;-1.75\n"
                                "LerpDuration;0,25\n0.5;0;Maj\n1,5;9;Min\n187.4;4;N\n")},
        {"CrlfAndMark", fuzz::FromText("\xEF\xBB\xBFName;x\r\nTitle;t\r\nArtist;a\r\nDtMinus;1\r\nPosType;P4D\r\n"
                                       "SongDelay;0\r\n1;12;Maj\r\n")},
        {"OddNumbers", fuzz::FromText("N;x\nT;t\nA;a\nD;1e39\nP;P4D\nS;-0,\nLerpDuration\n1,0.5;x;\n;;;\n\n")},
        {"ShortHeader", fuzz::FromText("Name;x\nTitle")},
    };
}
}  // namespace

ZELM_FUZZ_TARGET(songs_folder, SongsFolderSeeds) {
    museum::SongInfoFile song;
    if (museum::SongManager::ParseInfo(fuzz::AsText(data, size), song) == "OK") {
        float last = song.times.empty() ? 0 : song.times.back();
        museum::SongManager::InfoText(song.artist, song.title, last);
        for (int n : song.numbers)
            if (n < 0 || n > 11) __builtin_trap();   // a root outside 0 to 11 never passes
        for (float t : song.times)
            if (!(t <= museum::SongManager::kMaxRowSeconds)) __builtin_trap();   // nor a time beyond the card
    }
    return 0;
}
