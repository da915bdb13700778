/*
 * Decides whether a link may be opened and makes refused ones fit for a log line. IsSafeUrl
 * narrows step by step: scheme, length, characters, percent escapes, and last the authority, the
 * part between the scheme and the first '/', '?' or '#'. The helpers keep no state and refuse
 * whatever they do not recognise.
 */
#include "platform/links/SafeUrl.h"

#include <cctype>
#include <cstring>

#include "engine/api/Log.h"

namespace tw {

namespace {

constexpr std::size_t MAX_PORT_DIGITS = 5;
constexpr std::size_t SHOWN_URL_CHARS = 120;

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool UrlChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x7F up fail, so non-ASCII text must arrive percent-encoded. The lower bound also
    // keeps out NUL, which strchr would find as the list's terminator.
    return u > 0x20 && u < 0x7F && !std::strchr("\"'<>\\^`{|}", c);
}

bool HexChar(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool ValidPercents(const std::string& url) {
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] != '%') continue;
        // Both digits must lie inside the string: in "a%4" the '%' is at 1, and 1 + 2 reaches the
        // size 3, so it is refused.
        if (i + 2 >= url.size() || !HexChar(url[i + 1]) || !HexChar(url[i + 2])) return false;
    }
    return true;
}

bool ValidPort(const std::string& port) {
    if (port.empty() || port.size() > MAX_PORT_DIGITS) return false;
    for (char c : port)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool ValidHostName(const std::string& host) {
    if (host.empty() || host.front() == '-' || host.front() == '.') return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    return true;
}

bool ValidBracketedHost(const std::string& authority) {
    const auto close = authority.find(']');
    // The ']' of "[]" is at 1, so requiring at least 2 refuses an empty address.
    if (close == std::string::npos || close < 2) return false;
    for (std::size_t i = 1; i < close; ++i)
        if (!HexChar(authority[i]) && authority[i] != ':' && authority[i] != '.') return false;
    const std::string rest = authority.substr(close + 1);
    return rest.empty() || (rest.front() == ':' && ValidPort(rest.substr(1)));
}

// An '@' passes UrlChar but neither the host nor the port check, which is what keeps user parts
// out: "user:pw@host" splits at the colon and "pw@host" fails as a port.
bool ValidAuthority(const std::string& authority) {
    if (!authority.empty() && authority.front() == '[') return ValidBracketedHost(authority);
    const auto colon = authority.find(':');
    if (colon == std::string::npos) return ValidHostName(authority);
    return ValidHostName(authority.substr(0, colon)) && ValidPort(authority.substr(colon + 1));
}

}  // namespace

bool IsSafeUrl(const std::string& url) {
    std::size_t start = 0;
    if (StartsWithNoCase(url, "https://")) {
        start = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        start = 7;
    } else {
        return false;
    }
    if (url.size() > MAX_URL_LENGTH) return false;
    for (char c : url)
        if (!UrlChar(c)) return false;
    if (!ValidPercents(url)) return false;
    const auto end = url.find_first_of("/?#", start);
    return ValidAuthority(url.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

std::string PrintableUrl(const std::string& url) {
    std::string out = url.substr(0, SHOWN_URL_CHARS);
    for (char& c : out)
        if (!UrlChar(c) && c != ' ') c = '?';
    return url.size() > SHOWN_URL_CHARS ? out + "..." : out;
}

void LogRefusedUrl(const std::string& url) {
    LogWarning("open URL: refused \"%s\"; only http(s) addresses with a plain host and escaped characters open",
               PrintableUrl(url).c_str());
}

}  // namespace tw
