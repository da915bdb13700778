#pragma once
// One small logging function, printf-checked. Lines go to stderr with a level prefix.
namespace tw {

void LogInfo(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void LogWarning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void LogError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// Silences LogInfo (tests, --headless runs keep warnings and errors).
void SetLogQuiet(bool quiet);

}  // namespace tw
