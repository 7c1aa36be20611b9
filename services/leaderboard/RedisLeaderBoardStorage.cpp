/*
 * Keeps the board in three Redis keys: a sorted set for the order, a hash from name to set member,
 * and a counter of arrivals. Every member has score 0, so Redis sorts by the member's bytes, which
 * begin with level, coins and arrival number as fixed-width hex. Writes go through a script, so
 * the three keys change together. Each operation borrows a connection with Take, which returns to
 * the idle list afterwards unless it has failed.
 */
#include "services/leaderboard/RedisLeaderBoardStorage.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// One hash tag for every key, so a Redis cluster keeps them (and the scripts
// that touch them together) on one node.
constexpr const char* kOrderKey = "{leaderboard}:order";
// Maps a name to its present member in the order set. The member's text changes with its numbers,
// so an update needs the old text to remove it.
constexpr const char* kNamesKey = "{leaderboard}:names";
// The last arrival number given out; each new name takes a higher one and so sorts after earlier
// names with equal numbers.
constexpr const char* kArrivalsKey = "{leaderboard}:arrivals";

// Two seconds, for connecting and then for the reads and writes of each command.
constexpr timeval kTimeout{2, 0};

// KEYS: order, names, arrivals. ARGV: the time, then a name and its level
// and coins in order form for each entry (at most a few thousand: the
// commands below take them all at once). A name given twice keeps its last
// numbers; an entry keeps its first arrival number when it is updated, and
// new names are numbered in the order given.
constexpr const char* kSubmitScript = R"lua(
local updated = ARGV[1]
local latest, names = {}, {}
for i = 2, #ARGV, 2 do
  local name = ARGV[i]
  if latest[name] == nil then names[#names + 1] = name end
  latest[name] = ARGV[i + 1]
end
local old = redis.call('HMGET', KEYS[2], unpack(names))
local fresh = 0
for i = 1, #names do
  if not old[i] then fresh = fresh + 1 end
end
local arrival = 0
if fresh > 0 then arrival = redis.call('INCRBY', KEYS[3], fresh) - fresh end
local removed, added, mapped = {}, {}, {}
for i, name in ipairs(names) do
  local number
  if old[i] then
    number = string.sub(old[i], 17, 32)
    removed[#removed + 1] = old[i]
  else
    arrival = arrival + 1
    number = string.format('%016x', arrival)
  end
  local member = latest[name] .. number .. '|' .. updated .. '|' .. name
  added[#added + 1] = 0
  added[#added + 1] = member
  mapped[#mapped + 1] = name
  mapped[#mapped + 1] = member
end
if #removed > 0 then redis.call('ZREM', KEYS[1], unpack(removed)) end
redis.call('ZADD', KEYS[1], unpack(added))
redis.call('HSET', KEYS[2], unpack(mapped))
return 1
)lua";

// KEYS: order, names. ARGV: name. Nil when the name is not on the board.
constexpr const char* kFindScript = R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return false end
return {member, redis.call('ZRANK', KEYS[1], member)}
)lua";

struct FreeReply {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, FreeReply>;

// Every argument is sent with its length, so a name is bytes, never syntax.
struct Arguments {
    // Stores pointers only, so the text behind the views must outlive this object.
    explicit Arguments(const std::vector<std::string_view>& arguments) {
        for (std::string_view argument : arguments) {
            pieces.push_back(argument.data());
            lengths.push_back(argument.size());
        }
    }
    int count() const { return static_cast<int>(pieces.size()); }
    // Parallel arrays in the form hiredis takes: lengths[i] belongs to pieces[i], which need not
    // end in a null character.
    std::vector<const char*> pieces;
    std::vector<size_t> lengths;
};

// A null reply means the connection failed and the context's err is set; an error reply from Redis
// leaves the connection usable.
Reply Command(redisContext* context, const std::vector<std::string_view>& arguments) {
    Arguments argv(arguments);
    return Reply(static_cast<redisReply*>(
        redisCommandArgv(context, argv.count(), argv.pieces.data(), argv.lengths.data())));
}

bool IsError(const Reply& reply) {
    return !reply || reply->type == REDIS_REPLY_ERROR;
}

// Tells a script the server does not hold from one that ran and failed, since only the first may
// be sent again.
bool IsNoScript(const Reply& reply) {
    return reply && reply->type == REDIS_REPLY_ERROR &&
           std::strncmp(reply->str, "NOSCRIPT", 8) == 0;
}

// Highest first: the sign bit flipped makes the order unsigned, the inversion
// makes it descending, and hex digits sort as the numbers do.
uint32_t Descending(int32_t value) {
    // 5 becomes 0x7ffffffa, 0 becomes 0x7fffffff and -1 becomes 0x80000000, so the larger value
    // has the smaller key.
    return 0xFFFFFFFFu - (static_cast<uint32_t>(value) ^ 0x80000000u);
}
int32_t FromDescending(uint32_t key) {
    return static_cast<int32_t>((0xFFFFFFFFu - key) ^ 0x80000000u);
}

// Level 5 with 0 coins gives "7ffffffa7fffffff". The zero padding is needed: with a fixed width,
// comparing bytes compares the level first and the coins only when levels are equal.
std::string OrderPrefix(int32_t level, int32_t coins) {
    char prefix[17];
    std::snprintf(prefix, sizeof prefix, "%08x%08x", Descending(level), Descending(coins));
    return prefix;
}

// Index of the first bar in a member. The submit script cuts the arrival number out at characters
// 17 to 32, so both must change together.
constexpr size_t kArrivalEnd = 32;  // 8 + 8 + 16 hex digits

// Refuses empty text, and text only partly hex, which from_chars alone would accept up to the
// first other character.
std::optional<uint32_t> Hex(std::string_view digits) {
    uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// Splits "level coins arrival|time|name", whose first three parts have no separators. The arrival
// number serves the sorting alone and is skipped. Anything after the second bar is the name; a
// member of another shape gives nullopt.
std::optional<LeaderBoardEntry> Decode(std::string_view member, int64_t position) {
    if (member.size() < kArrivalEnd + 2 || member[kArrivalEnd] != '|') return std::nullopt;
    const size_t nameStart = member.find('|', kArrivalEnd + 1);
    const auto level = Hex(member.substr(0, 8));
    const auto coins = Hex(member.substr(8, 8));
    if (nameStart == std::string_view::npos || !level || !coins) return std::nullopt;
    LeaderBoardEntry entry;
    entry.level = FromDescending(*level);
    entry.coins = FromDescending(*coins);
    entry.updated = std::string(member.substr(kArrivalEnd + 1, nameStart - kArrivalEnd - 1));
    entry.name = std::string(member.substr(nameStart + 1));
    entry.position = position;
    return entry;
}

// The view points into the reply and is valid only as long as that reply lives.
std::string_view Text(const redisReply* reply) {
    return {reply->str, reply->len};
}

// The caller owns the returned context. `error` may be null, for callers that need only the
// failure itself.
redisContext* Connect(const std::string& host, int port, std::string* error) {
    redisContext* context = redisConnectWithTimeout(host.c_str(), port, kTimeout);
    if (context && !context->err && redisSetTimeout(context, kTimeout) == REDIS_OK &&
        redisEnableKeepAlive(context) == REDIS_OK)
        return context;
    // The context holds the message, so it is read before the context is freed.
    if (error)
        *error = "cannot reach Redis at " + host + ":" + std::to_string(port) + ": " +
                 (context ? context->errstr : "out of memory");
    redisFree(context);
    return nullptr;
}

}  // namespace

// Lends one context to one operation. It cannot be copied, because two copies would each put the
// same context back and two threads could then share it. The context is null when connecting
// failed, so get() is checked before use.
class RedisLeaderBoardStorage::Connection {
public:
    Connection(RedisLeaderBoardStorage& owner, redisContext* context)
        : owner_(owner), context_(context) {}
    ~Connection() {
        if (!context_) return;
        // A context with an error cannot be used again: after a timeout, for example, the late
        // reply could be taken for the answer to the next command.
        if (context_->err) {
            redisFree(context_);
            return;
        }
        std::lock_guard lock(owner_.mutex_);
        owner_.idle_.push_back(context_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    redisContext* get() const { return context_; }

    // Runs a script by digest, sending its text only when the server has lost
    // it (a restart, SCRIPT FLUSH).
    Reply Run(const Script& script, std::vector<std::string_view> arguments) {
        // Redis expects the digest, the number of keys, the keys and then the other arguments; the
        // caller passes the last two groups.
        arguments.insert(arguments.begin(), {"EVALSHA", script.sha, script.keys});
        Reply reply = Command(context_, arguments);
        // With NOSCRIPT nothing has run, so sending the script again cannot apply a submission
        // twice. Other errors go back to the caller.
        if (!IsNoScript(reply)) return reply;
        arguments[0] = "EVAL";
        arguments[1] = script.text;
        return Command(context_, arguments);
    }

private:
    RedisLeaderBoardStorage& owner_;
    redisContext* context_;
};

std::unique_ptr<RedisLeaderBoardStorage> RedisLeaderBoardStorage::Open(const std::string& host,
                                                                       int port,
                                                                       std::string& error) {
    redisContext* context = Connect(host, port, &error);
    if (!context) return nullptr;
    std::unique_ptr<RedisLeaderBoardStorage> storage(new RedisLeaderBoardStorage(host, port));
    // Declared after `storage`, so it is destroyed first: on failure the context goes to the idle
    // list and the storage's destructor frees it. On success it becomes the first idle connection.
    Connection connection(*storage, context);
    for (Script* script : {&storage->submit_, &storage->find_}) {
        const Reply loaded = Command(context, {"SCRIPT", "LOAD", script->text});
        if (IsError(loaded) || loaded->type != REDIS_REPLY_STRING) {
            error =
                "Redis at " + host + ":" + std::to_string(port) + " refused the board's scripts";
            return nullptr;
        }
        // Copied, because the reply is freed at the end of this pass.
        script->sha = std::string(Text(loaded.get()));
    }
    return storage;
}

// "3" and "2" are the numbers of keys each script takes, as text because they are sent as
// arguments. They must match the keys passed by the methods below.
RedisLeaderBoardStorage::RedisLeaderBoardStorage(std::string host, int port)
    : host_(std::move(host)),
      port_(port),
      submit_{kSubmitScript, "3", {}},
      find_{kFindScript, "2", {}} {}

// Frees the idle contexts only. A borrowed one still refers to this object, so every operation
// must have ended by now.
RedisLeaderBoardStorage::~RedisLeaderBoardStorage() {
    for (redisContext* context : idle_) redisFree(context);
}

// Reuses the connection returned last, or opens a new one when none is idle, so the list grows
// with the number of simultaneous operations.
RedisLeaderBoardStorage::Connection RedisLeaderBoardStorage::Take() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            redisContext* context = idle_.back();
            idle_.pop_back();
            return Connection(*this, context);
        }
    }
    // Outside the lock, so a slow connection attempt does not hold up threads that return or take
    // an idle one.
    return Connection(*this, Connect(host_, port_, nullptr));
}

bool RedisLeaderBoardStorage::Submit(std::string_view name, int32_t level, int32_t coins) {
    Connection connection = Take();
    if (!connection.get()) return false;
    // Named variables, because the argument list below holds only views of them.
    const std::string updated = LeaderBoardTimeNow();
    const std::string order = OrderPrefix(level, coins);
    return !IsError(
        connection.Run(submit_, {kOrderKey, kNamesKey, kArrivalsKey, updated, name, order}));
}

// Each batch is applied by itself, so false can come after some batches were stored. With no
// scores it only loads the script and returns true.
bool RedisLeaderBoardStorage::SubmitAll(const std::vector<LeaderBoardScore>& scores) {
    Connection connection = Take();
    redisContext* context = connection.get();
    if (!context) return false;
    // The script is loaded again first: a pipeline has no way to fall back.
    if (IsError(Command(context, {"SCRIPT", "LOAD", submit_.text}))) return false;
    const std::string updated = LeaderBoardTimeNow();
    // A thousand entries a call, so Redis is never held long by one script,
    // and the calls are pipelined so the round trips do not add up.
    constexpr size_t kPerCall = 1000;
    // Sized once and not resized, so the views pushed below stay valid. The strings can be reused
    // for the next batch because hiredis copies each command into its output buffer.
    std::vector<std::string> orders(kPerCall);
    size_t calls = 0;
    // 2500 scores make three calls: 0 to 999, 1000 to 1999 and 2000 to 2499.
    for (size_t start = 0; start < scores.size(); start += kPerCall) {
        const size_t end = std::min(scores.size(), start + kPerCall);
        std::vector<std::string_view> command{"EVALSHA", submit_.sha,  submit_.keys, kOrderKey,
                                              kNamesKey, kArrivalsKey, updated};
        for (size_t i = start; i < end; ++i) {
            orders[i - start] = OrderPrefix(scores[i].level, scores[i].coins);
            command.push_back(scores[i].name);
            command.push_back(orders[i - start]);
        }
        Arguments argv(command);
        if (redisAppendCommandArgv(context, argv.count(), argv.pieces.data(),
                                   argv.lengths.data()) != REDIS_OK)
            return false;
        ++calls;
    }
    bool failed = false;
    // Reads on after an error reply, since a reply left behind would answer the next user of this
    // connection. When reading itself fails, the context is marked and will be freed.
    for (size_t i = 0; i < calls; ++i) {
        void* raw = nullptr;
        if (redisGetReply(context, &raw) != REDIS_OK) return false;
        failed |= IsError(Reply(static_cast<redisReply*>(raw)));
    }
    return !failed;
}

std::optional<std::vector<LeaderBoardEntry>> RedisLeaderBoardStorage::Top(int count) {
    // A count of 0 would otherwise ask for the range 0 to -1, which in Redis is the whole set.
    if (count <= 0) return std::vector<LeaderBoardEntry>{};
    Connection connection = Take();
    if (!connection.get()) return std::nullopt;
    // ZRANGE includes its end: a count of 100 asks for 0 to 99. A shorter board gives fewer
    // members.
    const std::string last = std::to_string(count - 1);
    const Reply reply = Command(connection.get(), {"ZRANGE", kOrderKey, "0", last});
    if (IsError(reply) || reply->type != REDIS_REPLY_ARRAY) return std::nullopt;
    std::vector<LeaderBoardEntry> entries;
    entries.reserve(reply->elements);
    for (size_t i = 0; i < reply->elements; ++i) {
        const redisReply* member = reply->element[i];
        if (member->type != REDIS_REPLY_STRING) return std::nullopt;
        // The range starts at rank 0, so the index is also the place on the whole board.
        auto entry = Decode(Text(member), static_cast<int64_t>(i));
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<std::vector<LeaderBoardEntry>> RedisLeaderBoardStorage::Find(std::string_view name) {
    Connection connection = Take();
    if (!connection.get()) return std::nullopt;
    // The script reads member and rank in one step, so no submission can move the entry between
    // the two.
    const Reply reply = connection.Run(find_, {kOrderKey, kNamesKey, name});
    if (IsError(reply)) return std::nullopt;
    // The script's false arrives as nil: the name is not on the board, which is an empty result
    // and not a failure.
    if (reply->type == REDIS_REPLY_NIL) return std::vector<LeaderBoardEntry>{};
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2 ||
        reply->element[0]->type != REDIS_REPLY_STRING ||
        reply->element[1]->type != REDIS_REPLY_INTEGER)
        return std::nullopt;
    auto entry = Decode(Text(reply->element[0]), reply->element[1]->integer);
    if (!entry) return std::nullopt;
    return std::vector<LeaderBoardEntry>{std::move(*entry)};
}
