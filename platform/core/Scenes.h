#pragma once
// Scenes by name or build index (the build list of the project settings).
// A load asked for during a frame happens at the end of that frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace core {

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

class SceneManager {
public:
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static const SceneInfo& GetActiveScene();
    static int sceneCountInBuildSettings();
    static const std::vector<std::string>& buildList();
    static void SetBuildList(std::vector<std::string> scenes);

    // Raised after a scene's objects have had their creation and activation.
    static inline ChangeEvent sceneLoaded;

    // ---- used by the engine loop ----
    static bool HasPendingLoad();
    // Performs the pending load; false when the scene file failed to load cleanly.
    static bool PerformPendingLoad(std::vector<std::string>* errors = nullptr);
    // Loads at once (start-up, tests); false when the scene file failed.
    static bool LoadNow(std::string_view name, std::vector<std::string>* errors = nullptr);
    static void Reset();
};

}  // namespace core
