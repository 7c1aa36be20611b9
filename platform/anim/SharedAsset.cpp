/*
 * Reads a data asset once per version of its file and hands the same object to later callers. The
 * object is untyped here; its ClassInfo creates it and guides the reading of its fields.
 */
#include "platform/anim/SharedAsset.h"

#include <filesystem>
#include <map>

namespace anim {

std::shared_ptr<void> SharedAsset::LoadOf(std::string_view path, const core::ClassInfo& info,
                                          std::string_view what, core::LoadContext& ctx,
                                          bool& fresh) {
    fresh = false;
    std::filesystem::path file = core::Assets::FileOf(path);
    std::error_code ec;
    auto stamp = std::filesystem::last_write_time(file, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        ctx.Error("missing " + std::string(what) + " '" + std::string(path) + "' (" +
                  file.string() + ")");
        return nullptr;
    }
    // A rewritten file is a new version; the old one lives on while in use.
    static std::map<std::string, std::shared_ptr<void>, std::less<>> cache;
    // The write time is part of the key, so a rewritten file misses the cache and is read again.
    std::string key = file.string() + "@" +
                      std::to_string(static_cast<long long>(stamp.time_since_epoch().count()));
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::shared_ptr<void> data = info.createData();
    core::LoadContext own(file.string());
    own.objectPath = std::string(path);
    std::string error;
    if (auto json = core::Assets::ReadJson(file, error); !json) {
        own.Error(error);
    } else if (!json->is_object() || json->value("class", std::string()) != info.name) {
        own.field = "class";
        own.Error("expected a data asset of class " + info.name);
    } else {
        core::ReadFields(data.get(), info, *json, own, {"class"});
    }
    fresh = true;
    // Stored even after a content error, with whatever fields were read, so later loads of this
    // version return the same object without reporting the error again.
    return cache.emplace(std::move(key), data).first->second;
}

}  // namespace anim
