#include "rooms/chordgraph/tetraquark_database.hpp"

#include "engine/base/file_request.hpp"
#include "engine/base/format.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/chordgraph/tetraquark_chords.hpp"

namespace museum {

namespace {

// The file's records, as read after the rewriting.
struct NeighborsJson {
    std::string XP, XM, YP, YM, ZP, ZM, WP, WM;
    ZELM_FIELDS(XP, XM, YP, YM, ZP, ZM, WP, WM)
};

struct MembershipJson {
    std::string tesseract;
    std::string bits;
    std::vector<float> coord4D;
    NeighborsJson neighbors;
    ZELM_FIELDS(tesseract, bits, coord4D, neighbors)
};

struct NodeJson {
    std::string id, full, simple, chordName, type;
    std::vector<std::int32_t> pitchClasses;
    std::vector<MembershipJson> memberships;
    std::optional<bool> shared;
    std::vector<std::string> switchTargets;
    ZELM_FIELDS(id, full, simple, chordName, type, pitchClasses, memberships, shared, switchTargets)
};

struct DatasetRoot {
    std::vector<NodeJson> nodes;
    ZELM_FIELDS(nodes)
};

std::optional<std::string> NullIfEmpty(std::string s) {
    if (s.empty()) return std::nullopt;
    return s;
}

}  // namespace

const TetraquarkMembership* TetraquarkNode::GetMembership(std::string_view tesseract) const {
    for (const TetraquarkMembership& m : memberships)
        if (m.tesseract == tesseract) return &m;
    return nullptr;
}

void TetraquarkDatabase::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void TetraquarkDatabase::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TetraquarkDatabase::Start() { StartRoutine(Load()); }

engine::Routine TetraquarkDatabase::Load() {
    const std::string path = engine::Paths::Combine(engine::Paths::streamingAssetsPath(), datasetFileName);
    auto request = engine::FileRequest::Get(path);
    co_await request;
    if (request->succeeded()) {
        ParseJson(request->text());
    } else {
        engine::Debug::LogError("[TetraquarkDatabase] Failed to load " + path + ": " + request->error());
        _isLoaded = false;
    }
    request->Dispose();
}

bool TetraquarkDatabase::ParseJson(const std::string& raw) {
    const std::string text = tetraquark::RewriteSigns(raw);
    std::string error;
    std::optional<engine::Json::Value> value = engine::Json::Parse(text, &error);
    if (!value) {
        engine::Debug::LogError("[TetraquarkDatabase] JSON parse error: " + error);
        return false;
    }
    const auto nodesKey = value->is_object() ? value->find("nodes") : value->end();
    if (!value->is_object() || nodesKey == value->end() || !nodesKey->is_array()) {
        engine::Debug::LogError("[TetraquarkDatabase] JSON parse failed or nodes array is null");
        return false;
    }
    DatasetRoot root;
    if (!engine::Json::Overlay(*value, root, &error)) {
        engine::Debug::LogError("[TetraquarkDatabase] JSON parse error: " + error);
        return false;
    }

    auto nodes = std::make_shared<std::vector<TetraquarkNode>>();
    nodes->reserve(root.nodes.size());
    for (NodeJson& n : root.nodes) {
        TetraquarkNode node;
        node.id = std::move(n.id);
        node.full = std::move(n.full);
        node.simple = std::move(n.simple);
        node.chordName = std::move(n.chordName);
        node.type = std::move(n.type);
        node.pitchClasses = std::move(n.pitchClasses);
        node.shared = n.shared.value_or(false);
        node.switchTargets = std::move(n.switchTargets);
        for (MembershipJson& m : n.memberships) {
            TetraquarkMembership membership;
            membership.tesseract = std::move(m.tesseract);
            membership.bits = std::move(m.bits);
            membership.coord4D = std::move(m.coord4D);
            NeighborsJson& nb = m.neighbors;
            std::string* byDirection[8] = {&nb.XP, &nb.XM, &nb.YP, &nb.YM, &nb.ZP, &nb.ZM, &nb.WP, &nb.WM};
            for (int d = 0; d < 8; ++d) membership.neighbors[d] = NullIfEmpty(std::move(*byDirection[d]));
            node.memberships.push_back(std::move(membership));
        }
        nodes->push_back(std::move(node));
    }
    // Of two chords with one id, the later answers the look-up.
    std::map<std::string, const TetraquarkNode*, std::less<>> byId;
    for (const TetraquarkNode& node : *nodes) byId[node.id] = &node;
    _nodes = std::move(nodes);
    _byId = std::move(byId);
    _isLoaded = true;
    engine::Debug::Log(engine::Format("[TetraquarkDatabase] Loaded {0} nodes.", _nodes->size()));
    return true;
}

const TetraquarkNode* TetraquarkDatabase::GetNode(std::string_view id) const {
    if (id.empty()) return nullptr;
    auto it = _byId.find(id);
    return it == _byId.end() ? nullptr : it->second;
}

std::optional<std::string> TetraquarkDatabase::GetNeighborId(const TetraquarkMembership* m, std::string_view direction) {
    if (!m) return std::nullopt;
    const int d = tetraquark::DirectionIndex(direction);
    if (d < 0) return std::nullopt;
    return m->neighbors[d];
}

std::vector<const TetraquarkNode*> TetraquarkDatabase::GetNodesForTesseract(std::string_view tesseract) const {
    std::vector<const TetraquarkNode*> out;
    for (const TetraquarkNode& n : *_nodes)
        if (n.GetMembership(tesseract)) out.push_back(&n);
    return out;
}

std::vector<std::string> TetraquarkDatabase::GetValidMoveDirections(const TetraquarkMembership* m) {
    std::vector<std::string> out;
    if (!m) return out;
    for (int d = 0; d < 8; ++d)
        if (m->neighbors[d] && !m->neighbors[d]->empty()) out.emplace_back(tetraquark::kDirections[d]);
    return out;
}

std::vector<std::string> TetraquarkDatabase::GetNeighborsForMembership(const TetraquarkMembership* m) {
    std::vector<std::string> out;
    if (!m) return out;
    for (const auto& n : m->neighbors)
        if (n && !n->empty()) out.push_back(*n);
    return out;
}

}  // namespace museum
