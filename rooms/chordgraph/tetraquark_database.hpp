#pragma once
// The chord graph room's data set: the chords ("tetraquarks") on the corners of three
// tesseracts, read once when the room starts from "tetraquark_dataset.json" in the streaming
// folder through a file request, and the small queries the room makes on it. The file's text
// is rewritten before it is read (direction keys to field names, ♭ ♯ ° to b # dim), so every
// id is known only in its rewritten form. Nodes never change once loaded; a holder of
// NodeList() keeps them alive whatever happens to the database.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace museum {

struct TetraquarkMembership {
    std::string tesseract;
    std::string bits;
    std::vector<float> coord4D;
    // The neighbour in each of the eight directions ("X+" ... "W-" by index); none for no
    // neighbour, never empty text.
    std::array<std::optional<std::string>, 8> neighbors;
};

struct TetraquarkNode {
    std::string id, full, simple, chordName, type;
    std::vector<std::int32_t> pitchClasses;
    std::vector<TetraquarkMembership> memberships;
    bool shared = false;
    std::vector<std::string> switchTargets;

    // The first membership in that tesseract (case-sensitive), or null.
    const TetraquarkMembership* GetMembership(std::string_view tesseract) const;
};

class TetraquarkDatabase : public engine::Component {
public:
    static inline TetraquarkDatabase* Instance = nullptr;
    // The scene's database once its data set is in, else null.
    static const TetraquarkDatabase* Loaded() { return Instance && Instance->IsLoaded() ? Instance : nullptr; }

    std::string datasetFileName = "tetraquark_dataset.json";

    bool IsLoaded() const { return _isLoaded; }
    const std::vector<TetraquarkNode>& Nodes() const { return *_nodes; }
    std::shared_ptr<const std::vector<TetraquarkNode>> NodeList() const { return _nodes; }

    // Null for an id that names no chord, an empty id and none.
    const TetraquarkNode* GetNode(std::string_view id) const;
    // None for no membership, a name outside the eight directions, or no neighbour.
    static std::optional<std::string> GetNeighborId(const TetraquarkMembership* m, std::string_view direction);
    // The chords with a membership in the tesseract, in data-set order, each once.
    std::vector<const TetraquarkNode*> GetNodesForTesseract(std::string_view tesseract) const;
    // The directions with a neighbour, and those neighbours, in the fixed direction order.
    static std::vector<std::string> GetValidMoveDirections(const TetraquarkMembership* m);
    static std::vector<std::string> GetNeighborsForMembership(const TetraquarkMembership* m);

    // Reads the data set's raw text; true when it loaded. Text that does not parse, or holds
    // no list of nodes, or a value of the wrong type, is logged and leaves the database as it was.
    bool ParseJson(const std::string& raw);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Load();

    std::shared_ptr<const std::vector<TetraquarkNode>> _nodes = std::make_shared<const std::vector<TetraquarkNode>>();
    std::map<std::string, const TetraquarkNode*, std::less<>> _byId;
    bool _isLoaded = false;
};

}  // namespace museum
