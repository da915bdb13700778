#pragma once
// Whole-file writes that a crash or power cut cannot leave half done: the new contents go to a
// temporary file in the same folder, reach the disk, and then replace the old file in one rename.
#include <string>

namespace tw::AtomicFile {

/// The temporary file Write uses for `path` (a leftover one is stale and may be removed).
std::string TempPathFor(const std::string& path);
/// Replaces `path` with `contents`; on failure the old file is untouched and `error` says why.
bool Write(const std::string& path, const std::string& contents, std::string& error);
/// Reads a whole file of at most `maxBytes`; false with `error` when it cannot.
bool Read(const std::string& path, std::size_t maxBytes, std::string& contents, std::string& error);

}  // namespace tw::AtomicFile
