#pragma once
// Which links the game may open, the same on every platform: the desktop hands them to the
// system's browser, the web build to a new tab, and neither ever through a shell or a script URL.
#include <cstddef>
#include <string>

namespace tw {

inline constexpr std::size_t MAX_URL_LENGTH = 2048;

/// http or https, a plain host (name, IPv4 or [IPv6], optional port, no user part), and only
/// URL characters: no spaces, quotes, control characters or stray '%'.
bool IsSafeUrl(const std::string& url);

/// The URL cut short and with every character that could drive a terminal replaced, for a log line.
std::string PrintableUrl(const std::string& url);

/// The one line for a refused link.
void LogRefusedUrl(const std::string& url);

}  // namespace tw
