#pragma once
// The preferences store: integers by key; absent keys read the default (0).
// Every write reaches the disk atomically before Write returns (temp file, flush, rename).
#include <map>
#include <string>

namespace tw::Preferences {

int Read(const std::string& key, int defaultValue = 0);
void Write(const std::string& key, int value);
/// Writes every value in one write: a crash in the middle keeps all of them or none.
void WriteAll(const std::map<std::string, int>& values);
bool Contains(const std::string& key);
void Erase(const std::string& key);

}  // namespace tw::Preferences
