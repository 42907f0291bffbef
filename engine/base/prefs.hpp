#pragma once
// Stored preferences: small values by key that survive restarts (a font size, a folder).
// They live in one file, "preferences.json" in the persistent data folder, written
// atomically by Save() and at quit when something changed. A key holds one type: asking
// for another type gives the default.
#include <string>

namespace engine::Prefs {

float GetFloat(const std::string& key, float defaultValue = 0.0f);
int GetInt(const std::string& key, int defaultValue = 0);
std::string GetString(const std::string& key, const std::string& defaultValue = {});
void SetFloat(const std::string& key, float value);
void SetInt(const std::string& key, int value);
void SetString(const std::string& key, const std::string& value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);
void DeleteAll();
// Writes the file; false (with the reason) when it cannot be written. Without `error` a
// failure is logged, once until a save succeeds; a caller that takes the reason says it
// only when DataFolder::FirstFailure(filePath()) agrees.
bool Save(std::string* error = nullptr);

// The file's path in the current persistent data folder.
std::string filePath();

}  // namespace engine::Prefs
