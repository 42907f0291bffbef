#pragma once
// Tags and layers: the registry of tag names, 32 named layers and layer masks.
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

namespace Tags {
bool Exists(const std::string& tag);
void Add(const std::string& tag);                 // "Untagged", "MainCamera", "Player", ... exist at start
const std::vector<std::string>& All();
}  // namespace Tags

namespace LayerMask {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;           // rays never hit this layer by default
inline constexpr int UI = 5;
int NameToLayer(const std::string& name);         // -1 when unknown
std::string LayerToName(int layer);               // "" when unnamed
void SetLayerName(int layer, const std::string& name);
// First free layer from 8 upwards takes the name; returns the layer (existing one if named).
int Register(const std::string& name);
int GetMask(std::initializer_list<std::string> names);
inline constexpr int Everything = ~0;
inline constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycast);
}  // namespace LayerMask

}  // namespace engine
