#pragma once
// The stage designer's pose snapshots from the command line: builds a stage
// template with the real engine (creation only: nothing runs a frame, so no
// script, physics or animation changes the stage), sets the record or
// restore flag of its CopyTransform / CopyChilds components, runs their frame
// step and writes what changed back into the stage file. Only the snapshot
// entries (and, on a restore, the restored poses) of the file change; the
// rest of it is kept as it was.
#include <filesystem>
#include <string>

namespace poses {

enum class PoseAction { Record, Restore };

struct PoseRequest {
    std::string stage;  // template path under the asset folder, "Stages/Stage7"
    PoseAction action = PoseAction::Record;
    std::string object;  // the snapshot's object, as a path from the stage root ("" = the root; "*"
                         // = every snapshot)
};

struct PoseReport {
    bool ok = false;
    std::string error;  // names the file and the object
    int snapshots = 0;  // snapshot components that acted
    int poses = 0;      // poses recorded or restored
};

// Needs a started engine whose asset root holds the stage; writes `stageFile`
// (the stage's JSON file; pass Assets::FileOf(stage) to write it in place).
PoseReport ApplyPoses(const PoseRequest& request, const std::filesystem::path& stageFile);

}  // namespace poses
