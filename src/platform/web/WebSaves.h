#pragma once
// Saved data in a browser: the save folder is in the page's memory, mounted over IndexedDB, and
// reaches the browser's storage only when the page copies it there. These wrap the file store and
// the analytics file so that each successful write is followed by that copy.
#include <functional>
#include <memory>

#include "platform/Devices.h"

namespace tw {

class PersistedPreferences : public PreferencesStore {
public:
    PersistedPreferences(std::unique_ptr<PreferencesStore> store, std::function<void()> persist);
    bool Get(const std::string& key, int& value) const override { return store_->Get(key, value); }
    /// A failed write (reported by the store) has nothing new to copy.
    bool Set(const std::string& key, int value) override;
    void Delete(const std::string& key) override;

private:
    std::unique_ptr<PreferencesStore> store_;
    std::function<void()> persist_;
};

class PersistedAnalytics : public AnalyticsSink {
public:
    PersistedAnalytics(std::unique_ptr<AnalyticsSink> sink, std::function<void()> persist);
    bool Record(const std::string& name, const std::map<std::string, int>& values) override;

private:
    std::unique_ptr<AnalyticsSink> sink_;
    std::function<void()> persist_;
};

}  // namespace tw
