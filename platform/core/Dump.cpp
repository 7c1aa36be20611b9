/*
 * Turns the live world and the stored preferences into one JSON object, and can write it to a
 * file. DumpWorld starts a walk at each object without a parent, DumpTree appends a node per
 * object to one flat array, and DumpObject fills in the node. The hierarchy shows only in the
 * order and in each node's path, so siblings with the same name share a path.
 */
#include "platform/core/Dump.h"

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/PreferencesStore.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace core {
namespace {
Json DumpObject(const GameObject& o, const std::string& path) {
    Json node = Json::object();
    node["path"] = path;
    node["active"] = o.activeInHierarchy();
    node["position"] = FieldCodec<Vector3>::Write(o.transform().position());
    node["eulerAngles"] = FieldCodec<Quaternion>::Write(o.transform().rotation());
    node["tag"] = o.tag;
    node["layer"] = std::string(Layers::LayerToName(o.layer()));
    Json components = Json::array();
    for (auto& c : o.components()) {
        // The transform is left out of the components because its pose is already in the node.
        if (c.get() == &o.transform()) continue;
        Json comp = Json::object();
        comp["type"] = c->classInfo().name;
        comp["enabled"] = c->enabled();
        Json fields = Json::object();
        for (const auto& f : c->classInfo().fields) fields[f.name] = f.write(c.get());
        // Labels show their text at the top, where a tester looks for it.
        if (fields.contains("text") && fields["text"].is_string() && !node.contains("text"))
            node["text"] = fields["text"];
        // Moved only now, since the label check above still reads the fields.
        comp["fields"] = std::move(fields);
        components.push_back(std::move(comp));
    }
    node["components"] = std::move(components);
    return node;
}

// Depth first, parents before children, without recursion: code may build
// hierarchies deeper than any stack.
void DumpTree(const GameObject& root, Json& out) {
    struct Pending {
        const GameObject* object;
        std::string path;
    };
    std::vector<Pending> stack{{&root, root.name}};
    while (!stack.empty()) {
        // Taken off the stack before the children go on, because push_back may move the stack's
        // storage.
        Pending at = std::move(stack.back());
        stack.pop_back();
        out.push_back(DumpObject(*at.object, at.path));
        const auto& children = at.object->transform().children();
        // Pushed last to first, so the first child is popped next: with children A and B, A and
        // everything below it come out before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({&(*it)->gameObject(), at.path + "/" + (*it)->gameObject().name});
    }
}
}  // namespace

Json DumpWorld() {
    Json dump = Json::object();
    dump["frame"] = Time::frameCount;
    dump["scene"] = SceneManager::GetActiveScene().name;
    dump["timeScale"] = Time::timeScale;
    Json objects = Json::array();
    // Children are reached through their root; starting at them too would list them twice.
    for (auto& o : World::Current().objects())
        if (!o->transform().parent()) DumpTree(*o, objects);
    dump["objects"] = std::move(objects);
    Json prefs = Json::object();
    for (const auto& e : PreferencesStore::All()) {
        switch (e.kind) {
            case PreferencesStore::Entry::Kind::Int:
                prefs[e.key] = e.intValue;
                break;
            case PreferencesStore::Entry::Kind::Float:
                prefs[e.key] = e.floatValue;
                break;
            case PreferencesStore::Entry::Kind::String:
                prefs[e.key] = e.stringValue;
                break;
        }
    }
    dump["preferences"] = std::move(prefs);
    return dump;
}

bool WriteDump(const std::filesystem::path& file) {
    // The file is opened before the world is walked, so a path that cannot be written costs no
    // dump.
    std::ofstream out(file);
    if (!out) {
        LogError("dump: cannot write ", file.string());
        return false;
    }
    out << DumpWorld().dump(1) << '\n';
    return static_cast<bool>(out);
}

}  // namespace core
