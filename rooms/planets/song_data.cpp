/*
 * Assembles the song objects of a room and the widgets of its song tab, and returns pointers to
 * what the caller must still wire. The player and the song player share one object, and the list
 * hands out its content and one inactive card to be copied. The card is tied to the scroll view
 * after both exist, since the template is made without knowing the list.
 */
#include "rooms/planets/song_data.hpp"

#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/panel_kit.hpp"
#include "rooms/planets/lmd_song_panel.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;

namespace {

GameObject* CardTemplate(Transform* parent) {
    GameObject* go = Placed("LmdSongEntry", parent, 0, 0, 400, 64);
    // The list's column layout takes the card's height from here, so it must agree with the 64 of
    // the rectangle.
    go->AddComponent<LayoutElement>()->preferredHeight = 64;
    AddImage(go, {0.16f, 0.17f, 0.21f, 0.97f});
    auto* button = go->AddComponent<Button>();
    auto* entry = go->AddComponent<LmdSongEntry>();
    entry->button = button;
    GameObject* title = Placed("Title", go->transform(), 10, 4, 380, 30);
    auto* t = title->AddComponent<RichText>();
    t->fontSize = 20;
    t->enableWordWrapping = false;
    t->overflowMode = TextOverflowModes::Ellipsis;
    t->color = kTextColour;
    // The title lets the pointer through, so a click on it reaches the button of the card.
    t->raycastTarget = false;
    entry->tmpTitle = t;
    entry->tmpArtist = Label("Artist", go->transform(), 10, 34, 200, 26, "", 16);
    entry->tmpDuration = Label("Duration", go->transform(), 214, 34, 70, 26, "", 16);
    entry->tmpChordCount = Label("ChordCount", go->transform(), 288, 34, 110, 26, "", 16);
    // Hidden last, when its parts are in place; a copy starts inactive too and has to be
    // activated.
    go->SetActive(false);
    return go;
}

}  // namespace

SongData PlaceSongData() {
    SongData d;
    d.loader = GameObject::Create("LmdJsonLoader")->AddComponent<LmdJsonLoader>();
    GameObject* player = GameObject::Create("MidiFilePlayer");
    d.midiPlayer = player->AddComponent<MidiFilePlayer>();
    // The player's own load options: the song's tempo changes count, nothing else is kept.
    d.midiPlayer->loadOptions = MidiLoadOptions{};
    d.songPlayer = player->AddComponent<MidiSongPlayer>();
    d.songPlayer->midiFilePlayer = d.midiPlayer;
    return d;
}

SongList PlaceSongList(Transform* page, float x, float y, float w, float h) {
    GameObject* view = Placed("SongList", page, x, y, w, h);
    AddImage(view, {0, 0, 0, 0.35f});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // Anchored along the top edge and stretched over the width. With the pivot at the top as well,
    // the content grows downwards as cards are added and the first card stays at the top.
    GameObject* content = Rect("ListVerticalLMD", view->transform(), {0, 1}, {1, 1});
    RectTransform::Of(content)->setPivot({0.5f, 1});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    column->spacing = 4;
    column->padding = {4, 4, 4, 4};
    // The fitter gives the content the height of its cards, which is what the scroll range is
    // measured from: two cards take 4 + 64 + 4 + 64 + 4 = 140.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = RectTransform::Of(content);
    SongList list;
    list.content = content;
    // The template hangs on the page and not in the content, so the column never lays it out among
    // the songs.
    list.cardTemplate = CardTemplate(page);
    list.cardTemplate->GetComponent<LmdSongEntry>()->parentScroll = scroll;
    return list;
}

void PlaceSongFilters(LmdSongPanel& panel, Transform* page, float x, float y) {
    auto filter = [&](const char* name, float bx, const char* caption, void (LmdSongPanel::*call)()) {
        Button* b = MakeButton(name, page, bx, y, 132, 36, caption, 18);
        // The panel comes back as the listener's argument and is cast there; the closure holds
        // just the member function, and another type of object is ignored.
        b->onClick.AddPersistentListener(&panel, name, [call](Object* o) {
            if (auto* g = dynamic_cast<LmdSongPanel*>(o)) (g->*call)();
        });
    };
    filter("FilterAll", x, "All", &LmdSongPanel::OnFilterAll);
    // Steps of 138 for buttons 132 wide leave gaps of 6, and the row ends at x + 408.
    filter("FilterPaths", x + 138, "Paths", &LmdSongPanel::OnFilterPaths);
    filter("FilterSongs", x + 276, "Songs", &LmdSongPanel::OnFilterSongs);
}

}  // namespace museum
