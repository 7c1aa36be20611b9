// Records or restores a stage's pose snapshots and saves the stage file:
//   poses Stages/Stage7 --record  [--object Platforms] [--assets DIR]
//   poses Stages/Stage7 --restore [--object Platforms | --all] [--assets DIR]
// The stage is built headless with the real engine; see StagePoses.h.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/core/Core.h"
#include "tools/poses/StagePoses.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: poses STAGE (--record | --restore) [--object PATH | --all] [--assets DIR]\n"
    "  STAGE     a stage template under the asset folder, e.g. Stages/Stage7\n"
    "  --object  the snapshot's object, as a path from the stage root (default: the root)\n"
    "  --all     every CopyTransform and CopyChilds of the stage\n";

struct Options {
    poses::PoseRequest request;
    // The request's action defaults to Record, so its value alone cannot tell whether the user
    // chose one; this flag makes Parse refuse a command line that names neither action.
    bool actionGiven = false;
    fs::path assets = ARCHERY_ASSET_DIR;
};

// Of repeated flags the last wins, so --object after --all narrows the request again. A value flag
// given as the last argument fails its own test, then the stage test because of its dash, and ends
// in the false branch.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--record" || arg == "--restore") {
            o.request.action =
                arg == "--record" ? poses::PoseAction::Record : poses::PoseAction::Restore;
            o.actionGiven = true;
        } else if (arg == "--object" && hasValue) {
            // Stepping i past the value keeps it from being read as the stage name on the next
            // round.
            o.request.object = argv[++i];
        } else if (arg == "--all") {
            o.request.object = "*";
        } else if (arg == "--assets" && hasValue) {
            o.assets = argv[++i];
        } else if (o.request.stage.empty() && !arg.starts_with("-")) {
            o.request.stage = arg;
        } else {
            return false;
        }
    }
    return o.actionGiven && !o.request.stage.empty();
}

// A stage path names a file inside the asset folder, nowhere else.
bool InsideAssets(const std::string& stage) {
    const fs::path p(stage);
    if (p.is_absolute()) return false;
    // The test works on whole path components without touching the disk: "Stages/../../x" is
    // refused, while a name such as "Stages/a..b" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// The random suffix keeps runs from sharing a directory. The caller has to remove it.
fs::path TempDir(const char* prefix) {
    std::random_device rd;
    fs::path dir = fs::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

// The asset folder as the engine sees it for the tool: the game's assets, but
// no start scene, so only the stage is built.
fs::path MirrorAssets(const fs::path& assets, std::string& error) {
    fs::path mirror = TempDir("archery-poses-assets");
    for (const auto& entry : fs::directory_iterator(assets)) {
        // This file is rewritten below. Were it linked like the others, the write would go through
        // the link and change the real settings.
        if (entry.path().filename() == "ProjectSettings.json") continue;
        // A relative link target is resolved from the directory of the link, so the path must be
        // made absolute to work from the temporary folder.
        fs::create_symlink(fs::absolute(entry.path()), mirror / entry.path().filename());
    }
    if (auto settings = core::Assets::ReadJson(assets / "ProjectSettings.json", error)) {
        settings->erase("startScene");
        std::ofstream(mirror / "ProjectSettings.json") << settings->dump(1);
    }
    return mirror;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!InsideAssets(o.request.stage)) {
        std::fprintf(stderr, "poses: '%s' is not a path inside the asset folder\n",
                     o.request.stage.c_str());
        return 2;
    }
    // This is the file in the real asset folder, not in the mirror, so the result outlives the
    // cleanup at the end.
    const fs::path stageFile = o.assets / (o.request.stage + ".json");
    if (!fs::exists(stageFile)) {
        std::fprintf(stderr, "poses: %s does not exist\n", stageFile.string().c_str());
        return 1;
    }
    std::string error;
    const fs::path mirror = MirrorAssets(o.assets, error);
    const fs::path data = TempDir("archery-poses-data");
    int code = 1;
    {
        // The inner scope destroys the engine before its asset and data directories are deleted.
        core::EngineOptions options;
        options.headless = true;
        options.assetDir = mirror;
        options.dataDir = data;
        core::Engine engine(options);
        if (engine.Start()) {
            const poses::PoseReport report = poses::ApplyPoses(o.request, stageFile);
            if (report.ok) {
                std::printf("%s: %s %d poses of %d snapshot(s)\n", stageFile.string().c_str(),
                            o.request.action == poses::PoseAction::Record ? "recorded" : "restored",
                            report.poses, report.snapshots);
                code = 0;
            } else {
                std::fprintf(stderr, "poses: %s\n", report.error.c_str());
            }
        } else {
            std::fprintf(stderr, "poses: the engine did not start\n");
        }
    }
    std::error_code ec;
    // remove_all deletes the symbolic links themselves and does not follow them, so the real
    // assets stay. The error_code form keeps a failed cleanup from throwing and replacing the exit
    // code.
    fs::remove_all(mirror, ec);
    fs::remove_all(data, ec);
    return code;
}
