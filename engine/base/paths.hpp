#pragma once
// The application's folders. Each has a default and can be set (by an option or a test):
//   persistent data   $XDG_DATA_HOME/zelm (~/.local/share/zelm), or --data; user files
//   application data  the persistent folder's "Data", so that "<data>/../Logs" stays inside it
//   streaming data    shipped read-only data (ZELM_STREAMING, else the build's default)
//   temporary cache   $XDG_CACHE_HOME/zelm, or "Cache" inside a persistent folder that was set
//   documents         ~/Documents, or "Documents" inside a persistent folder that was set
#include <string>
#include <string_view>

namespace engine::Paths {

// The folder for user files; made when first asked for.
std::string persistentDataPath();
std::string dataPath();
std::string streamingAssetsPath();
std::string temporaryCachePath();
std::string documentsPath();

void setPersistentDataPath(std::string path);
void setDataPath(std::string path);
void setStreamingAssetsPath(std::string path);
void setTemporaryCachePath(std::string path);
void setDocumentsPath(std::string path);

// Joins two paths with one "/"; an absolute second path stands alone.
std::string Combine(std::string_view a, std::string_view b);
// Name of the last path element ("a/b.txt" -> "b.txt"), without extension ("b"), its extension (".txt").
std::string FileName(std::string_view path);
std::string FileNameWithoutExtension(std::string_view path);
std::string Extension(std::string_view path);
// Folder part ("a/b.txt" -> "a"; "b.txt" -> "").
std::string DirectoryName(std::string_view path);
// Absolute and without "." or ".." elements.
std::string FullPath(std::string_view path);

}  // namespace engine::Paths
