/*
 * Turns JSON files into live objects and data assets, and caches what was parsed. ReadJson uses a
 * prefetched copy of a file if there is one; LoadTemplate and LoadDataOf keep the results by path,
 * and AssetBuilder walks the nodes to make objects, their components and nested templates.
 * Instantiating has a fixed order: build everything, run the fixups that connect references, then
 * call FinishConstruction. The caches have no lock, so the prefetcher's worker keeps to its own
 * state, which a mutex guards.
 */
#include "platform/core/Assets.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace core {
namespace {

std::filesystem::path& RootPath() {
    static std::filesystem::path root = "assets";
    return root;
}
std::map<std::string, std::unique_ptr<Template>, std::less<>>& TemplateCache() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> cache;
    return cache;
}
std::map<std::string, std::shared_ptr<void>, std::less<>>& DataCache() {
    static std::map<std::string, std::shared_ptr<void>, std::less<>> cache;
    return cache;
}

// What ClearCache dropped from the caches. Live components may still point at
// it, so it stays alive for the run; a reload whose file reads the same takes
// its old copy back, so loading the same files again and again (every new
// engine, every test that rewrites an asset) costs no more memory.
struct RetiredData {
    std::string file;
    const ClassInfo* info;
    Json source;
    std::shared_ptr<void> data;
};
std::vector<std::unique_ptr<Template>>& RetiredTemplates() {
    static std::vector<std::unique_ptr<Template>> retired;
    return retired;
}
std::vector<RetiredData>& RetiredDataAssets() {
    static std::vector<RetiredData> retired;
    return retired;
}
// The cache's source for each loaded data asset, to compare on a reload.
std::map<std::string, RetiredData, std::less<>>& DataSources() {
    static std::map<std::string, RetiredData, std::less<>> sources;
    return sources;
}

const std::initializer_list<std::string_view> kComponentReserved = {"type", "enabled"};

}  // namespace

// Builds the objects of one file. Paths and ids are those of this file only.
// A nested template gets a builder of its own, linked to the one that asked
// for it, so a cycle of templates and the total depth are seen across files.
class AssetBuilder {
public:
    // Deeper than any real content: a scene, its templates and theirs nest
    // about 20 levels. A file beyond it would overflow the stack.
    static constexpr int kMaxDepth = 128;

    // A nested builder starts at the outer one's depth, so the limit counts across files. The
    // context gets a callback that holds this builder, so the fixups must run while the builder is
    // alive.
    explicit AssetBuilder(LoadContext& ctx, const Template* source = nullptr,
                          const AssetBuilder* outer = nullptr)
        : ctx_(ctx), source_(source), outer_(outer), depth_(outer ? outer->depth_ : 0) {
        ctx_.resolveObject = [this](std::string_view ref) { return Resolve(ref); };
    }

    // Makes the object of one node with everything under it, or returns null with an error
    // recorded; a bad child is left out while its siblings are still built. An empty parentPath
    // marks a root of the file, even when the object gets a parent, as the root of a nested
    // template does.
    GameObject* Build(const Json& node, Transform* parent, const std::string& parentPath) {
        ctx_.objectPath = parentPath;
        ctx_.field.clear();
        if (!node.is_object()) {
            ctx_.Error("expected an object node");
            return nullptr;
        }
        // A template instance costs two levels, one for the node that names it and one for the
        // template's root: met at depth 3, the node raises the depth to 4, and the nested builder
        // goes on from there to 5.
        if (depth_ >= kMaxDepth) {
            ctx_.Error("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return nullptr;
        }
        std::string name = "GameObject";
        if (auto it = node.find("name"); it != node.end()) {
            ctx_.field = "name";
            if (!it->is_string()) {
                ctx_.Error("expected a string");
                return nullptr;
            }
            if (it->get_ref<const std::string&>().size() > kMaxNameLength) {
                ctx_.Error("name longer than " + std::to_string(kMaxNameLength) + " characters");
                return nullptr;
            }
            name = it->get<std::string>();
        }
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        ctx_.objectPath = path;
        ctx_.field.clear();
        ++depth_;
        GameObject* object = BuildObject(node, name, parent, path);
        --depth_;
        if (object && parentPath.empty()) roots_.push_back(object);
        return object;
    }

    std::function<GameObject*(std::string_view)> fallback;  // for references leaving the file
    // Errors of nested templates, which their own contexts recorded.
    std::vector<std::string> nestedErrors_;

private:
    // The order matters: the template's object is made first, then this node's properties and
    // components change it, then children are added. Overrides come last, so they can reach both
    // the template's children and the ones just added.
    GameObject* BuildObject(const Json& node, const std::string& name, Transform* parent,
                            const std::string& path) {
        GameObject* object = nullptr;
        bool fromTemplate = false;
        if (auto it = node.find("template"); it != node.end()) {
            object = BuildTemplate(*it, parent);
            if (!object) return nullptr;
            fromTemplate = true;
            // Without a name in the node the object keeps the template's own, since the name
            // passed in is then only the default "GameObject".
            if (node.contains("name")) object->name = name;
        } else {
            object = World::Current().CreateObject(name, parent, true);
        }
        ApplyProperties(*object, node, path);
        ApplyComponents(*object, node, path, fromTemplate);
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                ctx_.objectPath = path;
                ctx_.Error("'children' must be an array");
            } else {
                for (const Json& child : *it) Build(child, &object->transform(), path);
            }
        }
        if (auto it = node.find("overrides"); it != node.end()) ApplyOverrides(*object, *it, path);
        return object;
    }

    // A path from one of this file's roots, walked through the objects' own
    // names and parent links; or an id of this file.
    GameObject* Resolve(std::string_view ref) {
        // "#door" looks up door among this file's ids and stops there: a miss gives null without
        // asking the fallback.
        if (!ref.empty() && ref[0] == '#') {
            auto it = ids_.find(std::string(ref.substr(1)));
            return it == ids_.end() ? nullptr : it->second;
        }
        // "Level/Door/Handle" splits into the root name Level and the rest, Door/Handle, which is
        // looked up below that root. Without a slash the whole text is a root's name. If several
        // roots share the name, the first one under which the rest is found wins.
        const size_t slash = ref.find('/');
        const std::string_view first = ref.substr(0, slash);
        auto walk = [&](GameObject* root) -> GameObject* {
            if (!root || root->name != first) return nullptr;
            if (slash == std::string_view::npos) return root;
            Transform* found = root->transform().Find(ref.substr(slash + 1));
            return found ? &found->gameObject() : nullptr;
        };
        for (GameObject* root : roots_)
            if (GameObject* o = walk(root)) return o;
        return fallback ? fallback(ref) : nullptr;
    }

    GameObject* BuildTemplate(const Json& ref, Transform* parent) {
        ctx_.field = "template";
        if (!ref.is_string()) {
            ctx_.Error("expected a template path");
            return nullptr;
        }
        const Template* t = Assets::LoadTemplate(ref.get<std::string>());
        if (!t) {
            ctx_.Error("missing template '" + ref.get<std::string>() + "'");
            return nullptr;
        }
        // Looks outward for a builder already at work on this template; comparing pointers is
        // enough, as the cache holds one Template per path. The check comes before anything is
        // built, or a cycle would recurse until the depth limit.
        for (const AssetBuilder* b = this; b; b = b->outer_) {
            if (b->source_ != t) continue;
            std::string cycle = t->file;
            // Grows the message from the inside out. If A includes B and B includes A again, it
            // starts as A, becomes "B includes A" and then "A includes B includes A".
            for (const AssetBuilder* c = this; c != b->outer_; c = c->outer_)
                cycle = c->ctx_.File() + " includes " + cycle;
            ctx_.Error("template cycle: " + cycle);
            return nullptr;
        }
        // The nested template resolves its own references against its own file.
        LoadContext inner(t->file);
        AssetBuilder nested(inner, t, this);
        GameObject* object = nested.Build(t->root, parent, "");
        // Runs before BuildObject can rename the root, so references that start with the
        // template's own root name still match, and while the nested builder, which the context
        // calls back, still exists.
        inner.RunFixups();
        for (const auto& e : inner.Errors()) nestedErrors_.push_back(e);
        for (const auto& e : nested.nestedErrors_) nestedErrors_.push_back(e);
        return object;
    }

    // Applies only the keys the node has, so an override leaves the rest of the object as the
    // template made it. Each read first names its key in the context, so that an error points at
    // it.
    void ApplyProperties(GameObject& object, const Json& node, const std::string& path) {
        ctx_.objectPath = path;
        auto field = [&](const char* key) -> const Json* {
            auto it = node.find(key);
            if (it == node.end()) return nullptr;
            ctx_.field = key;
            return &*it;
        };
        if (const Json* v = field("tag")) FieldCodec<std::string>::Read(object.tag, *v, ctx_);
        if (const Json* v = field("layer")) {
            if (v->is_string()) {
                int layer = Layers::NameToLayer(v->get<std::string>());
                if (layer < 0) {
                    ctx_.Error("unknown layer '" + v->get<std::string>() + "'");
                } else {
                    object.layer_ = layer;  // a new object: nothing has recorded it yet
                }
            } else if (int layer = 0; detail::ReadWhole(*v, ctx_, layer)) {
                if (layer < 0 || layer >= Layers::kCount) {
                    ctx_.Error("layer " + std::to_string(layer) + " outside 0.." +
                               std::to_string(Layers::kCount - 1));
                } else {
                    object.layer_ = layer;  // a new object: nothing has recorded it yet
                }
            }
        }
        if (const Json* v = field("active")) {
            bool active = true;
            FieldCodec<bool>::Read(active, *v, ctx_);
            object.activeSelf_ = active;
        }
        Transform& t = object.transform();
        if (const Json* v = field("position"))
            FieldCodec<Vector3>::Read(t.localPosition_, *v, ctx_);
        if (const Json* v = field("rotation"))
            FieldCodec<Quaternion>::Read(t.localRotation_, *v, ctx_);
        if (const Json* v = field("scale")) FieldCodec<Vector3>::Read(t.localScale_, *v, ctx_);
        // Ids belong to the file being built, so an override can give one to an object inside a
        // template. On a duplicate, emplace leaves the first object in place.
        if (const Json* v = field("id")) {
            if (!v->is_string()) {
                ctx_.Error("expected an id string");
            } else if (!ids_.emplace(v->get<std::string>(), &object).second) {
                ctx_.Error("duplicate id '" + v->get<std::string>() + "' in this file");
            }
        }
        ctx_.field.clear();
        static const std::initializer_list<std::string_view> known = {
            "name",  "tag", "layer",      "active",   "position", "rotation",
            "scale", "id",  "components", "children", "template", "overrides"};
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool isKnown = false;
            for (auto k : known) isKnown |= (k == it.key());
            if (!isKnown) {
                ctx_.field = it.key();
                ctx_.Error("unknown object property");
            }
        }
        ctx_.field.clear();
    }

    // With mayOverride an entry changes the first component of its class and adds one only if
    // there is none; without it each entry adds a component, so a type may appear twice. A
    // Transform entry always goes to the one the object already has. A broken entry is reported
    // and skipped, and the rest still apply.
    void ApplyComponents(GameObject& object, const Json& node, const std::string& path,
                         bool mayOverride) {
        auto it = node.find("components");
        if (it == node.end()) return;
        ctx_.objectPath = path;
        if (!it->is_array()) {
            ctx_.field = "components";
            ctx_.Error("'components' must be an array");
            return;
        }
        for (const Json& c : *it) {
            ctx_.field.clear();
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                ctx_.field = "components";
                ctx_.Error("a component needs a \"type\"");
                continue;
            }
            std::string type = c["type"].get<std::string>();
            const ClassInfo* info = ClassRegistry::Find(type);
            if (!info || !info->createComponent) {
                ctx_.field = "type";
                ctx_.Error("unknown component '" + type + "'");
                continue;
            }
            Component* component = nullptr;
            if (type == "Transform") {
                component = &object.transform();
            } else if (mayOverride) {
                for (auto& existing : object.components())
                    if (&existing->classInfo() == info) {
                        component = existing.get();
                        break;
                    }
            }
            if (!component) component = object.AddComponent(info->createComponent(), *info);
            if (auto e = c.find("enabled"); e != c.end()) {
                bool enabled = true;
                ctx_.field = "enabled";
                FieldCodec<bool>::Read(enabled, *e, ctx_);
                component->enabled_ = enabled;
            }
            ctx_.field.clear();
            ReadFields(component, *info, c, ctx_, kComponentReserved);
        }
        ctx_.field.clear();
    }

    // Each key is a path below the object, such as "Body/Gun", and its value holds the properties,
    // components and further children for the object found there. Components are applied with
    // mayOverride, so an entry changes what the template put there and does not add a second copy.
    void ApplyOverrides(GameObject& object, const Json& overrides, const std::string& path) {
        ctx_.objectPath = path;
        if (!overrides.is_object()) {
            ctx_.field = "overrides";
            ctx_.Error("'overrides' must map child paths to changes");
            return;
        }
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            Transform* target = object.transform().Find(it.key());
            if (!target) {
                // An earlier entry may have left the context at another object's path, so it is
                // set back before the error is recorded.
                ctx_.objectPath = path;
                ctx_.field = "overrides." + it.key();
                ctx_.Error("no such child");
                continue;
            }
            std::string targetPath = path + "/" + it.key();
            ApplyProperties(target->gameObject(), it.value(), targetPath);
            ApplyComponents(target->gameObject(), it.value(), targetPath, true);
            if (auto c = it.value().find("children"); c != it.value().end() && c->is_array()) {
                for (const Json& child : *c) Build(child, target, targetPath);
            }
        }
    }

    LoadContext& ctx_;
    const Template* source_;          // the template this builder builds; none for a scene file
    const AssetBuilder* outer_;       // the builder whose file included this one
    int depth_;                       // objects under construction, counting the outer builders'
    std::vector<GameObject*> roots_;  // the file's roots, in order
    std::unordered_map<std::string, GameObject*> ids_;
};

// Reads the keys present in the node into the matching fields; a field without a key keeps its
// value, which is what leaves defaults and template values standing. An unknown key is reported
// and the others are still read.
void ReadFields(void* object, const ClassInfo& info, const Json& node, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool skip = false;
        for (auto r : reserved) skip |= (r == it.key());
        if (skip) continue;
        ctx.field = it.key();
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            ctx.Error("unknown field of " + info.name);
            continue;
        }
        f->read(object, it.value(), ctx);
    }
    ctx.field.clear();
}

// The caches are keyed by paths relative to the root, so entries from the old root must go.
void Assets::SetRoot(const std::filesystem::path& root) {
    RootPath() = root;
    ClearCache();
}
const std::filesystem::path& Assets::Root() {
    return RootPath();
}

std::filesystem::path Assets::FileOf(std::string_view path, std::string_view extension) {
    return RootPath() / (std::string(path) + std::string(extension));
}

bool Assets::Exists(std::string_view path, std::string_view extension) {
    std::error_code ec;
    return std::filesystem::is_regular_file(FileOf(path, extension), ec);
}

namespace {

// Returns the parsed file, or nothing with error set to the file's name and the reason. An empty
// file opens and reads well, and then fails as invalid JSON.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    // In one read: copying through the stream buffer went a character at a
    // time, which was most of a page's scene load.
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    // No callback, no exceptions, and comments in the JSON allowed; a failure comes back as a
    // discarded value.
    Json parsed = Json::parse(text, nullptr, false, true);
    if (parsed.is_discarded()) {
        // Parse again with exceptions only to get the position for the message.
        try {
            Json reparsed = Json::parse(text, nullptr, true, true);
            (void)reparsed;
        } catch (const std::exception& e) {
            error = file.string() + ": " + e.what();
            return std::nullopt;
        }
        error = file.string() + ": not valid JSON";
        return std::nullopt;
    }
    return parsed;
}

// Gathers the string under each "template" key at any depth, duplicates included. A template path
// stored under another key is not seen here, so that template is read when it is asked for.
void CollectTemplatePaths(const Json& node, std::vector<std::string>& paths) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it.key() == "template" && it->is_string()) {
                paths.push_back(it->get<std::string>());
            } else {
                CollectTemplatePaths(*it, paths);
            }
        }
    } else if (node.is_array()) {
        for (const Json& child : node) CollectTemplatePaths(child, paths);
    }
}

// Reads a scene and the templates it names ahead of need. ReadQueued takes a file from Queued
// through Reading to Read, and Take marks it Taken; claiming a file that is still Queued makes the
// worker skip it. While the worker runs, the mutex guards all of this but the thread object
// itself.
struct Prefetcher {
    enum class State { Queued, Reading, Read, Taken };
    struct File {
        State state = State::Queued;
        std::optional<Json> json;
        std::string error;
    };
    std::mutex mutex;
    std::condition_variable read;
    bool active = false;
    std::filesystem::path root;
    std::set<std::string, std::less<>> cachedTemplates;  // already parsed: not read again
    std::map<std::string, File, std::less<>> files;      // by the file's path
    std::deque<std::string> queue;
    std::thread worker;

    void ReadQueued() {
        std::unique_lock lock(mutex);
        while (!queue.empty()) {
            const std::string name = std::move(queue.front());
            queue.pop_front();
            // The reference stays good while the lock is released below, because inserting into a
            // std::map does not move its other entries.
            File& file = files[name];
            if (file.state != State::Queued) continue;  // the main thread took it
            file.state = State::Reading;
            lock.unlock();
            std::string error;
            std::optional<Json> json = ReadJsonFile(name, error);
            std::vector<std::string> templates;
            if (json) CollectTemplatePaths(*json, templates);
            lock.lock();
            file.json = std::move(json);
            file.error = std::move(error);
            file.state = State::Read;
            // Follows the templates this file names, and theirs in turn. try_emplace succeeds once
            // per file, so a template named twice, a cycle or a file the main thread has already
            // claimed is not queued again.
            for (const std::string& path : templates) {
                if (cachedTemplates.count(path)) continue;
                std::string next = (root / (path + ".json")).string();
                if (files.try_emplace(next).second) queue.push_back(std::move(next));
            }
            read.notify_all();
        }
    }

    // False when the caller reads the file itself, which the worker then leaves alone.
    bool Take(const std::string& name, std::optional<Json>& json, std::string& error) {
        std::unique_lock lock(mutex);
        if (!active) return false;
        File& file = files[name];
        // The lookup above creates an unknown name as Queued, so it becomes Taken here too, and
        // the worker will not queue it later. A file already Taken is read from disk again, as no
        // parsed copy of it is left here.
        if (file.state == State::Queued || file.state == State::Taken) {
            file.state = State::Taken;
            return false;
        }
        read.wait(lock, [&] { return file.state == State::Read; });
        json = std::move(file.json);
        error = std::move(file.error);
        file.state = State::Taken;
        return true;
    }
};

Prefetcher& ThePrefetcher() {
    static Prefetcher prefetcher;
    return prefetcher;
}

}  // namespace

std::optional<Json> Assets::ReadJson(const std::filesystem::path& file, std::string& error) {
    std::optional<Json> json;
    if (ThePrefetcher().Take(file.string(), json, error)) return json;
    return ReadJsonFile(file, error);
}

void Assets::PrefetchScene(std::string_view scene) {
    // An earlier prefetch must be joined first: assigning to a std::thread that is still joinable
    // terminates the program.
    EndPrefetch();
    Prefetcher& p = ThePrefetcher();
    {
        std::lock_guard lock(p.mutex);
        p.active = true;
        // The root and the names of the cached templates are copied, so the worker need not look
        // at RootPath or TemplateCache, which the main thread uses without a lock.
        p.root = RootPath();
        p.cachedTemplates.clear();
        for (const auto& [path, t] : TemplateCache()) p.cachedTemplates.insert(path);
        std::string file = FileOf("Scenes/" + std::string(scene)).string();
        p.files.try_emplace(file);
        p.queue.push_back(std::move(file));
    }
#ifdef __EMSCRIPTEN__
    // A page has one thread: it parses them here, before the window, while
    // the browser is still starting the GPU process the window waits for.
    p.ReadQueued();
#else
    p.worker = std::thread([&p] { p.ReadQueued(); });
#endif
}

void Assets::EndPrefetch() {
    Prefetcher& p = ThePrefetcher();
    {
        std::lock_guard lock(p.mutex);
        p.active = false;
        p.queue.clear();
    }
    if (p.worker.joinable()) p.worker.join();
    // Cleared after the join, since the worker holds a reference to an entry while it reads
    // without the lock.
    p.files.clear();
}

// Returns the cached template or reads its file. The pointer outlasts ClearCache, which retires
// templates and does not delete them. A failure is logged once and cached as null, so it is not
// tried again until the cache is cleared.
const Template* Assets::LoadTemplate(std::string_view path) {
    auto& cache = TemplateCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    std::filesystem::path file = FileOf(path);
    std::string error;
    auto json = ReadJson(file, error);
    if (!json) {
        LogError("template '", path, "': ", error);
        cache.emplace(std::string(path),
                      nullptr);  // asked again, it stays missing without another read
        return nullptr;
    }
    if (!json->is_object()) {
        LogError(file.string(), ": a template must be one object node");
        cache.emplace(std::string(path), nullptr);
        return nullptr;
    }
    auto& retired = RetiredTemplates();
    // Taking the old copy back restores the same address, so pointers held since before the reload
    // equal the new ones. The file is compared as well as the path because the root may have
    // changed in between.
    auto same = std::find_if(retired.begin(), retired.end(), [&](const auto& old) {
        return old->path == path && old->file == file.string() && old->root == *json;
    });
    std::unique_ptr<Template> t;
    if (same != retired.end()) {
        t = std::move(*same);
        retired.erase(same);
    } else {
        t = std::make_unique<Template>(
            Template{std::string(path), file.string(), std::move(*json)});
    }
    return cache.emplace(std::string(path), std::move(t)).first->second.get();
}

// Builds the template under parent, which may be null, and returns its root, or null if that could
// not be built. The fixups wait until the objects exist, and FinishConstruction comes after them,
// once the references have been connected.
GameObject* Assets::Instantiate(const Template* t, Transform* parent) {
    if (!t) return nullptr;
    LoadContext ctx(t->file);
    AssetBuilder builder(ctx, t);
    GameObject* root = builder.Build(t->root, parent, "");
    ctx.RunFixups();
    if (root) World::Current().FinishConstruction(*root);
    return root;
}

GameObject* Assets::Instantiate(const Template* t, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    if (!t) return nullptr;
    LoadContext ctx(t->file);
    AssetBuilder builder(ctx, t);
    GameObject* root = builder.Build(t->root, parent, "");
    ctx.RunFixups();
    if (!root) return nullptr;
    root->transform().SetPositionAndRotation(position, rotation);
    World::Current().FinishConstruction(*root);
    return root;
}

// Copies by writing the original to JSON and building from that, after redirecting the paths of
// objects inside it to the copy. The copy reflects the original's present state, not the template
// it may have come from.
GameObject* Assets::Instantiate(const GameObject& original, Transform* parent) {
    Json node = ToJson(original);
    std::string originalPath = ObjectPath(&original);
    LoadContext ctx("copy of " + originalPath);
    AssetBuilder builder(ctx);
    std::string copyRoot = original.name;
    // References inside the original point into the copy; others stay where they were.
    builder.fallback = [&](std::string_view ref) -> GameObject* {
        for (auto& o : World::Current().objects())
            if (ObjectPath(o.get()) == ref) return o.get();
        return nullptr;
    };
    // With the original at "Level/Boss" and named Boss, "Level/Boss" becomes "Boss" and
    // "Level/Boss/Gun" becomes "Boss/Gun". The slash in the prefix test keeps "Level/BossDoor" as
    // it is.
    auto mapped = [&](const std::string& ref) -> std::string {
        if (ref == originalPath) return copyRoot;
        if (ref.rfind(originalPath + "/", 0) == 0)
            return copyRoot + ref.substr(originalPath.size());
        return ref;
    };
    std::function<void(Json&)> remapValue = [&](Json& v) {
        if (v.is_string()) {
            v = mapped(v.get<std::string>());
        } else if (v.is_array() || v.is_object()) {
            for (auto& item : v) remapValue(item);
        }
    };
    std::function<void(Json&)> remap = [&](Json& n) {
        for (auto& c : n["components"])
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != "type") remapValue(it.value());
        for (auto& child : n["children"]) remap(child);
    };
    remap(node);
    GameObject* root = builder.Build(node, parent, "");
    ctx.RunFixups();
    if (root) World::Current().FinishConstruction(*root);
    return root;
}

// Writes the object and its children in the form Build reads. Template links and ids are not
// written: what a template supplied appears as plain objects and values. The Transform is left out
// of the components, as its pose is in the node itself.
Json Assets::ToJson(const GameObject& object) {
    Json node = Json::object();
    node["name"] = object.name;
    node["tag"] = object.tag;
    node["layer"] = object.layer();
    node["active"] = object.activeSelf();
    const Transform& t = object.transform();
    node["position"] = FieldCodec<Vector3>::Write(t.localPosition());
    node["rotation"] = FieldCodec<Quaternion>::Write(t.localRotation());
    node["scale"] = FieldCodec<Vector3>::Write(t.localScale());
    Json components = Json::array();
    for (auto& c : object.components()) {
        if (c.get() == &t) continue;
        Json comp = Json::object();
        comp["type"] = c->classInfo().name;
        comp["enabled"] = c->enabled();
        for (const auto& f : c->classInfo().fields) comp[f.name] = f.write(c.get());
        components.push_back(std::move(comp));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : t.children()) children.push_back(ToJson(child->gameObject()));
    node["children"] = std::move(children);
    return node;
}

// Builds the file's root nodes first and runs the fixups after, so a reference may point to a root
// that comes later in the array. False means that something was reported; the objects that could
// be built stay in the world and are listed in roots. If objects is not an array, roots is left
// untouched.
bool Assets::InstantiateFile(const std::string& file, const Json& objects,
                             std::vector<GameObject*>* roots, std::vector<std::string>* errors) {
    LoadContext ctx(file);
    if (!objects.is_array()) {
        ctx.Error("'objects' must be an array");
        if (errors) *errors = ctx.Errors();
        return false;
    }
    AssetBuilder builder(ctx);
    std::vector<GameObject*> built;
    for (const Json& node : objects)
        if (GameObject* o = builder.Build(node, nullptr, "")) built.push_back(o);
    ctx.RunFixups();
    for (GameObject* o : built) World::Current().FinishConstruction(*o);
    if (roots) *roots = built;
    if (errors) {
        *errors = ctx.Errors();
        errors->insert(errors->end(), builder.nestedErrors_.begin(), builder.nestedErrors_.end());
    }
    return !ctx.Failed() && builder.nestedErrors_.empty();
}

// Makes the asset with its class's defaults, then fills it from the file. A missing file or a
// wrong class is reported and the defaults are cached, so the caller still gets an object. Null
// comes back only when the class cannot be made, and that is not cached.
void* Assets::LoadDataOf(std::string_view path, const ClassInfo& expected) {
    auto& cache = DataCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    std::shared_ptr<void> data = expected.createData ? expected.createData() : nullptr;
    if (!data) {
        LogError("data asset '", path, "': ", expected.name, " cannot be made");
        return nullptr;
    }
    std::filesystem::path file = FileOf(path);
    std::string error;
    auto json = ReadJson(file, error);
    LoadContext ctx(file.string());
    ctx.objectPath = std::string(path);
    if (!json) {
        ctx.Error(error + "; using defaults");
    } else if (!json->is_object() || json->value("class", std::string()) != expected.name) {
        ctx.field = "class";
        ctx.Error("expected a data asset of class " + expected.name + "; using defaults");
    } else {
        auto& retired = RetiredDataAssets();
        auto same = std::find_if(retired.begin(), retired.end(), [&](const RetiredData& old) {
            return old.file == file.string() && old.info == &expected && old.source == *json;
        });
        if (same != retired.end()) {
            // The object made above is dropped and the retired one goes back into the cache. Its
            // source is listed again too, so that the next ClearCache can retire it in a form a
            // reload can match.
            DataSources()[std::string(path)] = std::move(*same);
            retired.erase(same);
            return cache.emplace(std::string(path), DataSources()[std::string(path)].data)
                .first->second.get();
        }
        ReadFields(data.get(), expected, *json, ctx, {"class"});
        DataSources()[std::string(path)] =
            RetiredData{file.string(), &expected, std::move(*json), data};
    }
    return cache.emplace(std::string(path), std::move(data)).first->second.get();
}

// Failed templates, cached as null, are simply dropped, so a file that was missing is tried again
// on the next request.
void Assets::ClearCache() {
    // Live components may still point at what was loaded: the old copies stay
    // alive (retired), so a reload never leaves a dangling template or data asset.
    for (auto& [path, t] : TemplateCache())
        if (t) RetiredTemplates().push_back(std::move(t));
    for (auto& [path, d] : DataCache()) {
        auto source = DataSources().find(path);
        if (source != DataSources().end() && source->second.data == d) {
            RetiredDataAssets().push_back(std::move(source->second));
        } else {  // read with defaults after an error: kept, but never taken back
            RetiredDataAssets().push_back(RetiredData{"", nullptr, Json(), std::move(d)});
        }
    }
    TemplateCache().clear();
    DataCache().clear();
    DataSources().clear();
}

size_t Assets::RetiredCount() {
    return RetiredTemplates().size() + RetiredDataAssets().size();
}

// The target is cleared first, so null, a wrong type and a missing template all leave it empty.
// The template is loaded but not built, so a template can name itself in a field without forming a
// cycle.
void FieldCodec<TemplateRef>::Read(TemplateRef& out, const Json& value, LoadContext& ctx) {
    out.asset = nullptr;
    if (value.is_null()) return;
    if (!value.is_string()) {
        ctx.Error("expected a template path");
        return;
    }
    out.asset = Assets::LoadTemplate(value.get<std::string>());
    if (!out.asset) ctx.Error("missing template '" + value.get<std::string>() + "'");
}

}  // namespace core
