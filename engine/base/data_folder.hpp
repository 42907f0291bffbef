#pragma once
// The folders the museum writes its settings, logs and user files into, kept tidy and
// their failures said once. At start the data folder is cleared of what interrupted
// atomic writes left and is tried for writing; a folder that cannot be written is said
// once, by the caller, for all of its files. Any other file whose writes fail is said once
// until a write of it succeeds again, so that a slider dragged on a full disk does not
// log a warning per step.
#include <optional>
#include <string>

namespace engine::DataFolder {

// Removes the temporary files of atomic writes that no running write holds, in `folder`
// and the folders below it; returns how many were removed.
int RemoveLeftovers(const std::string& folder);

// Whether `folder` can be written: none when it can, else the reason in plain words
// ("read-only", "the disk is full", "no permission"). A folder that cannot be written is
// remembered, and the failures of its files are then not said again (see FirstFailure).
std::optional<std::string> Probe(const std::string& folder);

// Both of the above, as at start.
std::optional<std::string> Prepare(const std::string& folder);

// A failed write of `path`: true when it should be said (the first failure since the last
// success, and not in a folder already said to be unwritable).
bool FirstFailure(const std::string& path);
// A write of `path` succeeded: its next failure is said again, and its folder counts as
// writable again.
void Succeeded(const std::string& path);

// The plain words for an errno of a failed write ("the disk is full"); the system's text
// for errors without plain words.
std::string PlainReason(int errnoValue);
// The same for an error text of File ("No space left on device: /x/y").
std::string PlainReason(const std::string& errorText);

// Forgets what was said (tests).
void ResetForTests();

}  // namespace engine::DataFolder
