#pragma once
// The preferences store: integers by key; absent keys read the default (0).
// Every write reaches the disk atomically before Write returns (temp file, flush, rename).
#include <string>

namespace tw::Preferences {

int Read(const std::string& key, int defaultValue = 0);
void Write(const std::string& key, int value);
bool Contains(const std::string& key);
void Erase(const std::string& key);

}  // namespace tw::Preferences
