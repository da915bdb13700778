#pragma once
// The preferences store: integers by key; absent keys read the default (0).
// Every write reaches the disk atomically before SetInt returns (temp file, flush, rename).
#include <string>

namespace tw::PlayerPrefs {

int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
bool HasKey(const std::string& key);
void DeleteKey(const std::string& key);

}  // namespace tw::PlayerPrefs
