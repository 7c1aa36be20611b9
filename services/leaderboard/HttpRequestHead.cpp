/*
 * Parses the buffer from its start on each call and keeps nothing between calls, so a caller
 * appends the bytes it receives and asks again until the result is no longer Incomplete. The
 * request line is checked first, then the headers one by one up to the blank line, and the first
 * broken rule ends the parse with an HTTP status. Requests that announce a body are refused, so
 * the bytes after `length` belong to the next request. The result owns its path and does not point
 * into the buffer.
 */
#include "services/leaderboard/HttpRequestHead.h"

#include <algorithm>
#include <cctype>

namespace {

HttpRequestHead Refused(int status) {
    HttpRequestHead head;
    head.kind = HttpRequestHead::Kind::Refused;
    head.status = status;
    return head;
}

// The sizes are compared first because std::equal reads as many characters of b as a has.
bool SameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// True when the comma-separated list holds the token (any case).
bool ListHas(std::string_view list, std::string_view token) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        // Without a comma substr takes the rest of the list, which is then its last item.
        if (SameNoCase(Trimmed(list.substr(0, comma)), token)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

bool IsTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Bytes from 0x7f up fail whether char is signed or not. Empty text passes, so the target is
// tested for that separately.
bool IsVisible(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// A line without its ending; a line feed alone ends one as well.
std::string_view LineAt(std::string_view text, std::size_t end) {
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace

HttpRequestHead ReadRequestHead(std::string_view received, const HttpFront::Limits& limits) {
    // With a limit of 10, a line feed at index 10 is still accepted, while 11 bytes without one
    // are already too many.
    const std::size_t lineEnd = received.find('\n');
    if (lineEnd == std::string_view::npos)
        return received.size() > limits.maxRequestLine ? Refused(414) : HttpRequestHead{};
    if (lineEnd > limits.maxRequestLine) return Refused(414);

    HttpRequestHead head;
    const std::string_view requestLine = LineAt(received, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    // When there is no space at all, firstSpace + 1 wraps round to 0 and this search finds nothing
    // either, so one test below covers both cases.
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos ||
        requestLine.find(' ', secondSpace + 1) != std::string_view::npos)
        return Refused(400);
    const std::string_view method = requestLine.substr(0, firstSpace);
    const std::string_view target =
        requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(secondSpace + 1);
    if (version == "HTTP/1.1")
        head.keepAlive = true;
    else if (version != "HTTP/1.0")
        return Refused(400);
    if (target.empty() || target.front() != '/' || !IsVisible(target) || !IsVisible(method))
        return Refused(400);

    std::size_t position = lineEnd + 1;
    std::size_t headers = 0;
    bool connectionClose = false;
    bool connectionKeepAlive = false;
    for (;;) {
        // This limit counts from the first byte received, request line included, so it can be
        // passed before the first header. With a limit of 100, a line feed at index 99 is the last
        // one accepted.
        if (position > limits.maxHeaderBytes) return Refused(431);
        const std::size_t end = received.find('\n', position);
        if (end == std::string_view::npos)
            return received.size() > limits.maxHeaderBytes ? Refused(431) : HttpRequestHead{};
        if (end >= limits.maxHeaderBytes) return Refused(431);
        const std::string_view line = LineAt(received.substr(position), end - position);
        position = end + 1;
        if (line.empty()) break;
        if (++headers > limits.maxHeaders) return Refused(431);
        const std::size_t colon = line.find(':');
        const std::string_view name = line.substr(0, colon);
        if (colon == std::string_view::npos || name.empty() ||
            !std::all_of(name.begin(), name.end(), IsTokenChar))
            return Refused(400);  // also a folded line, which starts with white space
        const std::string_view value = Trimmed(line.substr(colon + 1));
        if (SameNoCase(name, "Content-Length")) {
            // Tested as text, so no length can overflow: "000" passes as no body, "5" gives 413,
            // and "+5" or an empty value 400.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
                return Refused(400);
            if (value.find_first_not_of('0') != std::string_view::npos) return Refused(413);
        } else if (SameNoCase(name, "Transfer-Encoding")) {
            return Refused(413);
        } else if (SameNoCase(name, "Connection")) {
            // Collected over repeated Connection headers, so their order does not matter: close
            // wins below.
            connectionClose |= ListHas(value, "close");
            connectionKeepAlive |= ListHas(value, "keep-alive");
        }
    }
    // Refused only now: the whole head was read, so the answer is not cut
    // short by a client still sending it.
    if (method != "GET") return Refused(405);
    if (connectionClose)
        head.keepAlive = false;
    else if (connectionKeepAlive)
        head.keepAlive = true;
    head.kind = HttpRequestHead::Kind::Request;
    head.length = position;
    // "/a?b#c" gives "/a"; percent escapes stay as they came.
    head.path = std::string(target.substr(0, target.find_first_of("?#")));
    return head;
}
