#pragma once
// Resources: files shipped with the application, found by path without extension along
// the resource path ("Texts/Scene4" finds "Texts/Scene4.md" in the first folder that has it).
// The resource path is the build's list of folders (colon-separated), replaced by the
// environment variable ZELM_RESOURCES, replaced in turn by setRoots (an option or a test).
//
// A missing resource is none, never an error. Typed loaders turn a found file into an
// object; text loads here, JSON and CSV beside their parsers, and the audio, image and
// video layers add theirs:
//
//   Resources::RegisterLoader<Clip>({".wav", ".ogg"}, [](const std::string& file) { ... });
//   std::shared_ptr<Clip> c = Resources::Load<Clip>("Audio/Help/Level4.1_En");
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// A text resource as loaded: its name (last path element), its text.
struct TextAsset {
    std::string name;
    std::string text;
};

namespace Resources {

std::vector<std::string> roots();
void setRoots(std::vector<std::string> folders);
// Back to the build's list (or ZELM_RESOURCES).
void resetRoots();

// The file of a resource, trying the extensions in order (empty: any extension, or none).
std::optional<std::string> Find(std::string_view path, const std::vector<std::string>& extensions = {});
std::optional<std::string> LoadText(std::string_view path);
std::optional<std::vector<unsigned char>> LoadBytes(std::string_view path);
// Resource paths ("Texts/Scene4") of the files directly in a folder, sorted, each once.
std::vector<std::string> List(std::string_view folder);
// The extensions that count as text: .md .txt .json .csv .xml .yaml .yml .html .bytes.
const std::vector<std::string>& textExtensions();

// A loader makes an object from a file (none on failure).
using AnyLoader = std::function<std::shared_ptr<void>(const std::string& file)>;
void RegisterLoader(std::type_index type, std::vector<std::string> extensions, AnyLoader loader);
std::shared_ptr<void> LoadAny(std::type_index type, std::string_view path);
bool HasLoader(std::type_index type);
// A file (not a resource path) made into an object by the type's loader, chosen by the
// file's extension (in any case); none, with the reason, when the type takes no such
// extension or the loader fails.
std::shared_ptr<void> LoadFile(std::type_index type, const std::string& file, std::string* error = nullptr);

template <class T>
void RegisterLoader(std::vector<std::string> extensions, std::function<std::shared_ptr<T>(const std::string&)> f) {
    RegisterLoader(std::type_index(typeid(T)), std::move(extensions),
                   [f = std::move(f)](const std::string& file) -> std::shared_ptr<void> { return f(file); });
}
// The loaded object; the same one while somebody holds it. None when missing or unreadable.
template <class T>
std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadAny(std::type_index(typeid(T)), path));
}

}  // namespace Resources
}  // namespace engine
