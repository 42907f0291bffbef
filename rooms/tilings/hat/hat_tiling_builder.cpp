/*
 * Builds the hat's whole object tree in code and finds its sample files. `BuildHatTiling` makes
 * the root and its controller, fills the controller's materials, then goes level by level through
 * the definitions of `HatGeometry`, turning each kite, side and element into objects under that
 * level's group. The small helpers above it decide what a label or material holds.
 * `LoadHatShepardSets` is a separate step: the build puts the default sets on the controller and
 * does not call it.
 */
#include "rooms/tilings/hat/hat_tiling_builder.hpp"

#include <algorithm>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"
#include "rooms/tilings/hat/hat_pieces.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

namespace {

using engine::GameObject;

// Gives a new material on every call, so changing the colour of one leaves the others as they are.
std::shared_ptr<engine::Material> HatMaterial(const std::string& name, const engine::Color& color) {
    auto m = std::make_shared<engine::Material>("Standard");
    m->setName(name);
    m->SetFloat("_Glossiness", 0.25f);
    m->SetColor("_BaseColor", color);
    return m;
}

// Every role other than "hexagon" and "kite" falls through to the hat's contour, an unknown text
// included.
ColorRole SideRole(const std::string& role) {
    if (role == "hexagon") return ColorRole::HexOutline;
    if (role == "kite") return ColorRole::KiteEdge;
    return ColorRole::HatContour;
}

// Records the label's point in the tiling's plane in `flatX` and `flatY`; the transform itself is
// not moved here.
HatLabel* AddLabel(engine::Transform* group, const std::string& name, HatLabel::Kind kind, int level, Pt at,
                   const std::string& text) {
    auto* label = GameObject::Create(name, group)->AddComponent<HatLabel>();
    label->kind = kind;
    label->level = level;
    label->flatX = at.x;
    label->flatY = at.y;
    label->text = text;
    return label;
}

// A side's label `steps` label steps inside its shape.
HatLabel* AddSideLabel(engine::Transform* group, const SegmentDef& s, HatLabel::Kind kind, const char* what, int steps,
                       const std::string& text) {
    // The three labels of a side share this midpoint and differ in their steps along the inward
    // unit vector. For a side from (0, 0) to (1, 0) it is (0.5, 0). Direction and step count are
    // stored apart, so the length of a step is not fixed here.
    const Pt mid{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
    HatLabel* label = AddLabel(group, engine::Format("{0}_{1}", what, s.order), kind, s.level, mid, text);
    const Pt in = HatGeometry::InwardUnit(s);
    label->inX = in.x;
    label->inY = in.y;
    label->offsetSteps = steps;
    label->pc = s.pc;
    return label;
}

// Where a level's title stands: above the three hexagons, the five titles one above the other
// (level I lowest), so that with every level shown they read as the stack they name.
Pt TitlePoint(int level) {
    // Level 1's corners are used for every level, so the five titles share one base height. The
    // list must not be empty, as the highest corner is read straight from the search.
    const std::vector<Pt> h1 = HatGeometry::HexagonCorners(1);
    const double top = std::max_element(h1.begin(), h1.end(), [](Pt a, Pt b) { return a.y < b.y; })->y;
    // With a top of 2.0, level 1's title stands at 2.6 and level 5's at 2.0 + 0.6 + 0.3 * 4 = 3.8.
    return {-0.5, top + 0.6 + 0.3 * (level - 1)};
}

}  // namespace

GameObject* BuildHatTiling(TilingFactor* settings, HatTilingCounts* counts) {
    GameObject* root = GameObject::Create("HatRoot");
    // Switched off before the first component is added, so the tree is never active while it is
    // half built.
    root->SetActive(false);
    auto* hat = root->AddComponent<HatFactor>();
    hat->tilingFactor = settings;
    // Must come before the loops below, which index the controller's arrays: five entries by
    // level, four by instrument.
    hat->EnsureArrays();
    for (int i = 0; i < 5; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        const int level = i + 1;
        hat->levelFill[k] = HatMaterial(engine::Format("HatLevel{0}Fill", level), hat->levelFillColors[k]);
        // The dim colour is derived from the level's own fill colour, so changing that colour
        // before the build changes both materials.
        hat->levelFillDim[k] =
            HatMaterial(engine::Format("HatLevel{0}FillDim", level), HatFactor::DimOf(hat->levelFillColors[k]));
        hat->levelContour[k] = HatMaterial(engine::Format("HatLevel{0}Contour", level), hat->levelContourColors[k]);
        hat->levelContourDim[k] =
            HatMaterial(engine::Format("HatLevel{0}ContourDim", level), HatFactor::DimOf(hat->levelContourColors[k]));
    }
    for (int i = 0; i < 4; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        hat->instrumentMaterials[k] =
            HatMaterial(engine::Format("HatInstrument{0}", i + 1), hat->instrumentColors[k]);
        hat->instrumentShapeMaterials[k] =
            HatMaterial(engine::Format("HatInstrument{0}Shape", i + 1), HatFactor::ShapeOf(hat->instrumentColors[k]));
    }

    HatTilingCounts made;
    for (int level = 1; level <= HatGeometry::LevelCount; ++level) {
        engine::Transform* group = GameObject::Create(engine::Format("Level{0}", level), root->transform())->transform();
        // Levels count from 1 and the arrays from 0: level 1's group is entry 0.
        hat->levelGroups[static_cast<std::size_t>(level - 1)] = group;
        const std::vector<KiteDef> kites = HatGeometry::LevelKites(level);
        for (const KiteDef& def : kites) {
            GameObject* go = GameObject::Create(def.name(), group);
            // The mesh components go on before `HatKite`, so they are already there when `Init`
            // runs; the sides below follow the same order.
            go->AddComponent<engine::MeshFilter>();
            go->AddComponent<engine::MeshRenderer>();
            go->AddComponent<HatKite>()->Init(def);
            ++made.kites;
        }
        for (const SegmentDef& def : HatGeometry::LevelSegments(level)) {
            GameObject* go = GameObject::Create(engine::Format("Side_{0}", def.order), group);
            go->AddComponent<engine::MeshFilter>();
            go->AddComponent<engine::MeshRenderer>();
            auto* side = go->AddComponent<HatSegment>();
            side->Init(def);
            // Set after `Init`, so this role is the one that stays.
            side->role = SideRole(def.role);
            ++made.segments;

            HatLabel* note = AddSideLabel(group, def, HatLabel::Kind::NoteName, "Note", 1, def.label);
            note->ilvaneLabel = def.label;
            AddSideLabel(group, def, HatLabel::Kind::SegmentType, "SideType", 2, HatGeometry::SideTypeText(def.kind));
            AddSideLabel(group, def, HatLabel::Kind::Operation, "Operation", 3, def.op)->opText = def.op;
            // Example of the count: a level with 18 sides and 3 elements gets 18 * 3 + 3 + 1 = 58
            // labels, the last being its title.
            made.labels += 3;
        }
        for (const ElementDef& e : HatGeometry::LevelElements(level)) {
            AddLabel(group, "Name_" + e.id, HatLabel::Kind::HexagonName, level, HatGeometry::ElementCentre(level, e.id),
                     e.id);
            ++made.labels;
        }
        AddLabel(group, "Title", HatLabel::Kind::LevelTitle, level, TitlePoint(level),
                 HatGeometry::LevelTitlesFr[static_cast<std::size_t>(level - 1)]);
        ++made.labels;
    }
    // Notes which version of the geometry data the tree was made from.
    hat->builtDataVersion = HatGeometry::DataVersion;
    hat->shepardSets = HatFactor::DefaultShepardSets();
    if (counts) *counts = made;
    return root;
}

// Set 1 with pitch class 7 gives "Audio/HatShepard/Piano_07". A set outside 0 to 3 gives an empty
// name, which also keeps the timbre table from being read past its ends. The pitch class is not
// checked, so callers keep it within 0 to 11.
std::string HatShepardClipResource(int set, int pitchClass) {
    static constexpr const char* kTimbres[] = {"Harp", "Piano", "Brevan", "Organ"};
    if (set < 0 || set > 3) return {};
    return engine::Format("{0}/{1}_{2:00}", kHatShepardClipFolder, kTimbres[set], pitchClass);
}

// Pairs set and timbre by position alone, so the default sets must stand in the same order as the
// timbre names in `HatShepardClipResource`; reordering one without the other would give an
// instrument another's samples.
std::vector<HatClipSet> LoadHatShepardSets() {
    std::vector<HatClipSet> sets = HatFactor::DefaultShepardSets();
    engine::AudioClip::FileOptions lazy;
    lazy.preload = false;
    for (int s = 0; s < static_cast<int>(sets.size()); ++s)
        for (int pc = 0; pc < HatClipSet::PitchClasses; ++pc)
            if (const auto file = engine::Resources::Find(HatShepardClipResource(s, pc), {".wav"}))
                sets[static_cast<std::size_t>(s)].clips[static_cast<std::size_t>(pc)] =
                    engine::AudioClip::LoadFromFile(*file, lazy);
    return sets;
}

}  // namespace museum::RizezOvorido
