#pragma once
// Assets addressed by path: JSON templates ("Stages/Stage7" is
// assets/Stages/Stage7.json), data assets and scenes. Templates are parsed
// once and instantiated any number of times. The format is in assets/README.md.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace core {

struct Template {
    std::string path;  // as asked for, "Stages/Stage7"
    std::string file;  // the file it came from, for messages
    Json root;         // the root object node
};

class Assets {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    static std::filesystem::path FileOf(std::string_view path,
                                        std::string_view extension = ".json");
    static bool Exists(std::string_view path, std::string_view extension = ".json");

    // Null, with an error naming the path, when the template is missing or malformed.
    static const Template* LoadTemplate(std::string_view path);
    // Reads and parses a JSON file; the error names the file and the position.
    static std::optional<Json> ReadJson(const std::filesystem::path& file, std::string& error);

    // Reads and parses a scene's file and the templates it names, and theirs,
    // on a worker thread (in a page, at once) while the start does other
    // things (opening the preferences, the window); ReadJson then takes each
    // file from there, waiting for it if it is being read. EndPrefetch stops
    // the worker and drops what no load took, so later reads see the files
    // as they are then.
    static void PrefetchScene(std::string_view scene);
    static void EndPrefetch();

    // Instantiates with the template's own pose, at the root or as a child.
    static GameObject* Instantiate(const Template* t, Transform* parent = nullptr);
    static GameObject* Instantiate(const Template* t, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    // Copies a scene object and its subtree; references inside the copy point into the copy.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    // A data asset: {"class": "GameData", ...fields}. Loaded once and shared.
    template <class T>
    static T* LoadData(std::string_view path) {
        return static_cast<T*>(LoadDataOf(path, ClassOf<T>()));
    }
    static void* LoadDataOf(std::string_view path, const ClassInfo& expected);

    // Builds a whole file of objects (a scene): every root is created, then
    // references resolved, then creation and activation run in file order.
    static bool InstantiateFile(const std::string& file, const Json& objects,
                                std::vector<GameObject*>* roots,
                                std::vector<std::string>* errors = nullptr);

    // Writes an object and its subtree as a template node (designer fields with their current
    // values).
    static Json ToJson(const GameObject& object);

    // Reads templates and data again on next use (tests that write assets, tools that
    // rebuild them); what was handed out before stays valid.
    static void ClearCache();
    // Old copies ClearCache keeps alive because something may still point at them.
    static size_t RetiredCount();
};

// A reference to a template asset, written as its path.
struct TemplateRef {
    const Template* asset = nullptr;
    const Template* Get() const { return asset; }
    explicit operator bool() const { return asset != nullptr; }
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(TemplateRef& out, const Json& value, LoadContext& ctx);
    static Json Write(const TemplateRef& ref) {
        return ref.asset ? Json(ref.asset->path) : Json(nullptr);
    }
};

// Fills the fields of `object` (of class `info`) from a JSON object, skipping reserved keys.
void ReadFields(void* object, const ClassInfo& info, const Json& node, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved);

}  // namespace core
