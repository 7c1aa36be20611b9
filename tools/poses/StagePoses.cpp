/*
 * Records or restores poses in a stage's JSON file by running the snapshot components of a built
 * copy of that stage. ApplyPoses keeps two views side by side: the JSON tree and the live objects.
 * For a chosen snapshot, the path of sibling indices leads from the live object to its JSON node
 * and component entry, then the snapshot's own Update does the work. The result goes back into the
 * JSON: the component's fields after a record, the restored transforms and the changed or removed
 * component after a restore.
 */
#include "tools/poses/StagePoses.h"

#include <fstream>
#include <vector>

#include "motion/Motion.h"
#include "platform/core/Core.h"

namespace poses {
namespace {

using core::Json;

// Sibling indices from the stage root down to `t`.
std::vector<int> IndexPath(const core::Transform& root, const core::Transform& t) {
    std::vector<int> path;
    // The walk runs upward, so each index goes in at the front; the root itself gives an empty
    // path. The third child of the root's first child gives {0, 2}. `t` must be `root` or lie
    // below it, or the walk never meets its end condition.
    for (const core::Transform* at = &t; at != &root; at = at->parent())
        path.insert(path.begin(), at->GetSiblingIndex());
    return path;
}

// The file node of the object at `path`; null, with the reason, where the
// file and the built stage disagree or the object comes from a nested template.
Json* NodeAt(Json& stageRoot, const core::Transform& root, const std::vector<int>& path,
             std::string& error) {
    Json* node = &stageRoot;
    const core::Transform* t = &root;
    for (int index : path) {
        const std::string where = core::ObjectPath(&t->gameObject());
        // Tested on the parent before each step down, so an object that is itself a template
        // instance is accepted and only what lies below it is refused.
        if (node->contains("template")) {
            error = "'" + where + "' is an instance of template '" +
                    node->value("template", std::string()) +
                    "'; snapshots below a template instance are edited in that template";
            return nullptr;
        }
        auto children = node->find("children");
        t = t->GetChild(index);
        // The bounds test has to come before the indexing; the name test catches a file whose
        // children stand in another order.
        if (children == node->end() || !children->is_array() ||
            index >= static_cast<int>(children->size()) ||
            (*children)[static_cast<size_t>(index)].value("name", std::string()) !=
                t->gameObject().name) {
            error = "'" + where + "' has children the file does not list in that order";
            return nullptr;
        }
        node = &(*children)[static_cast<size_t>(index)];
    }
    return node;
}

// The file entry of `snapshot` in its object's node (the k-th of its class); added when the object
// has none.
Json& ComponentEntry(Json& node, const PoseSnapshot& snapshot) {
    const std::string& type = snapshot.classInfo().name;
    int k = 0;
    for (const auto& c : snapshot.gameObject().components()) {
        if (c.get() == &snapshot) break;
        if (c->classInfo().name == type) ++k;
    }
    Json& components = node["components"];
    if (!components.is_array()) components = Json::array();
    // `k` drops only on entries of this type, since && skips the decrement for others. For the
    // second snapshot of its class k starts at 1: the first match lowers it to 0 and the second is
    // returned.
    for (Json& entry : components)
        if (entry.value("type", std::string()) == type && k-- == 0) return entry;
    components.push_back({{"type", type}});
    return components.back();
}

void WriteFields(Json& entry, const PoseSnapshot& snapshot) {
    for (const core::FieldInfo& f : snapshot.classInfo().fields) entry[f.name] = f.write(&snapshot);
}

// Matches by address, not by value, so `entry` must refer into this node's own array and must not
// be used afterwards.
void RemoveEntry(Json& node, const Json& entry) {
    Json& components = node["components"];
    for (auto it = components.begin(); it != components.end(); ++it)
        if (&*it == &entry) {
            components.erase(it);
            return;
        }
}

// Writes the local poses of the first `count` nodes of the snapshot's traversal into the file.
bool WriteRestored(Json& stageRoot, const core::Transform& root, const PoseSnapshot& snapshot,
                   int count, std::string& error) {
    int written = 0;
    auto visit = [&](auto&& self, const core::Transform& t) -> bool {
        for (const core::Transform* child : t.children()) {
            // Tested before each write, so a count of 0 writes nothing; when a nested call stops
            // here, its callers stop at their next child.
            if (written == count) return true;
            Json* node = NodeAt(stageRoot, root, IndexPath(root, *child), error);
            if (!node) return false;
            const core::Vector3 p = child->localPosition(), s = child->localScale(),
                                e = child->localEulerAngles();
            (*node)["position"] = {p.x, p.y, p.z};
            (*node)["scale"] = {s.x, s.y, s.z};
            (*node)["rotation"] = {e.x, e.y, e.z};
            ++written;
            if (snapshot.Descends(*child) && !self(self, *child)) return false;
        }
        return true;
    };
    return visit(visit, snapshot.transform());
}

// Starts from a fresh report, so counts gathered before the failure are dropped.
PoseReport Fail(const std::string& file, const std::string& message) {
    PoseReport report;
    report.error = file + ": " + message;
    return report;
}

}  // namespace

PoseReport ApplyPoses(const PoseRequest& request, const std::filesystem::path& stageFile) {
    const std::string file = stageFile.string();
    std::string error;
    std::optional<Json> original = core::Assets::ReadJson(stageFile, error);
    if (!original) return Fail(file, error);
    const core::Template* stage = core::Assets::LoadTemplate(request.stage);
    if (!stage) return Fail(file, "the stage does not load");
    // Edits stay in this copy until the loop has finished, which is what "nothing written" in the
    // messages below rests on.
    Json edited = *original;

    core::Ref<core::GameObject> built = core::Assets::Instantiate(stage);
    if (!built) return Fail(file, "the stage does not build");
    core::Transform& root = built->transform();

    PoseReport report;
    for (PoseSnapshot* snapshot : built->GetComponentsInChildren<PoseSnapshot>(true)) {
        core::Transform& at = snapshot->transform();
        // "*" takes every snapshot and an empty path means the root. A path that matches no
        // snapshot leaves the count at 0, which is reported after the loop.
        if (request.object != "*") {
            core::Transform* wanted = request.object.empty() ? &root : root.Find(request.object);
            if (&at != wanted) continue;
        }
        Json* node = NodeAt(edited, root, IndexPath(root, at), error);
        if (!node) return Fail(file, error + "; nothing written");
        // Looked up before Update, because the entry is found by the snapshot's place among its
        // object's components and a restore can remove it from there.
        Json& entry = ComponentEntry(*node, *snapshot);

        if (request.action == PoseAction::Record) {
            snapshot->copy = true;
        } else {
            // One snapshot without poses ends the whole request, even under "*".
            if (snapshot->allPosition.empty())
                return Fail(file, "'" + core::ObjectPath(&at.gameObject()) +
                                      "' has no recorded poses to restore; nothing written");
            snapshot->paste = true;
        }
        snapshot->Update();  // the snapshot's own frame step

        if (request.action == PoseAction::Record) {
            WriteFields(entry, *snapshot);
            report.poses += static_cast<int>(snapshot->allPosition.size());
        } else {
            if (!WriteRestored(edited, root, *snapshot, snapshot->restoredCount(), error))
                return Fail(file, error + "; nothing written");
            report.poses += snapshot->restoredCount();
            // A CopyChilds is gone after restoring; a CopyTransform keeps its lists.
            if (dynamic_cast<CopyChilds*>(snapshot))
                RemoveEntry(*node, entry);
            else
                WriteFields(entry, *snapshot);
        }
        ++report.snapshots;
    }
    core::Destroy(built.Get());
    if (report.snapshots == 0)
        return Fail(file, request.object == "*"
                              ? "has no CopyTransform or CopyChilds"
                              : "no CopyTransform or CopyChilds on '" + request.object + "'");

    std::ofstream out(stageFile, std::ios::trunc);
    out << edited.dump(1) << "\n";
    // Closing flushes the buffer, so the test below also sees a late write error.
    out.close();
    if (!out) return Fail(file, "could not be written");
    report.ok = true;
    return report;
}

}  // namespace poses
