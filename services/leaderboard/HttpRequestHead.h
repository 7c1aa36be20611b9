#pragma once
// Reads the head of one HTTP/1.x request (request line and headers) from the
// bytes a connection has received so far, within the front's limits.
#include <cstddef>
#include <string>
#include <string_view>

#include "services/leaderboard/HttpFront.h"

struct HttpRequestHead {
    enum class Kind {
        Incomplete,  // no blank line yet, and no limit passed
        Request,     // a GET whose path is in `path`
        Refused,     // answer `status` and close the connection
    };
    Kind kind = Kind::Incomplete;
    int status = 0;
    std::size_t length = 0;  // bytes of the head, for Request
    std::string path;        // the target up to any query, for Request
    bool keepAlive = false;  // what the client asked for (HTTP/1.1 keeps by default)
};

HttpRequestHead ReadRequestHead(std::string_view received, const HttpFront::Limits& limits);
