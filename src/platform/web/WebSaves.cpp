/*
 * Forwards reads and writes to the wrapped store or sink and calls the persist function after a
 * successful change, in that order, so that the copy includes the new data.
 */
#include "platform/web/WebSaves.h"

namespace tw {

PersistedPreferences::PersistedPreferences(std::unique_ptr<PreferencesStore> store, std::function<void()> persist)
    : store_(std::move(store)), persist_(std::move(persist)) {}

bool PersistedPreferences::Set(const std::string& key, int value) {
    const bool written = store_->Set(key, value);
    if (written && persist_) persist_();
    return written;
}

void PersistedPreferences::Delete(const std::string& key) {
    int old = 0;
    // The store's Delete returns nothing, so the key is looked up first: removing an absent key
    // starts no copy.
    const bool had = store_->Get(key, old);
    store_->Delete(key);
    if (had && persist_) persist_();
}

PersistedAnalytics::PersistedAnalytics(std::unique_ptr<AnalyticsSink> sink, std::function<void()> persist)
    : sink_(std::move(sink)), persist_(std::move(persist)) {}

bool PersistedAnalytics::Record(const std::string& name, const std::map<std::string, int>& values) {
    const bool written = sink_->Record(name, values);
    if (written && persist_) persist_();
    return written;
}

}  // namespace tw
