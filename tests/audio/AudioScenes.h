#pragma once
// Scene pieces the audio tests share: the persistent effects and music
// objects as the game's scenes hold them, on a test asset folder that sees
// the game's sounds.
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "tests/platform/audio/SoundGame.h"

namespace audio_tests {

// The clips of AudioManager::allClips, in the order of SOUND.
inline const char* const kClipNames[AudioManager::kClipCount] = {
    "tap",      "coin",  "key",   "arrow", "rock",    "wood", "woodBreak", "glassBreak",
    "bodyShot", "lose",  "win",   "blast", "drop",    "open", "bite",      "Cracker",
    "HeadShot", "stand", "scope", "Metal", "WoodHit", "Body"};

inline std::string ClipPath(AudioManager::SOUND sound) {
    return std::string("sounds/") + kClipNames[static_cast<int>(sound)];
}

// "Audio": AudioManager with its 22 clips and the shared source.
inline core::Json EffectsNode() {
    core::Json clips = core::Json::array();
    for (const char* name : kClipNames) clips.push_back(std::string("sounds/") + name);
    return {{"name", "Audio"},
            {"components",
             {{{"type", "AudioSource"}, {"playOnAwake", false}},
              {{"type", "AudioManager"}, {"allClips", clips}, {"audioSource", "Audio"}}}}};
}

// "Music": the looping track and BackGroundMusic with its own level.
inline core::Json MusicNode(float volume) {
    return {{"name", "Music"},
            {"components",
             {{{"type", "AudioSource"}, {"clip", "sounds/music"}, {"loop", true}},
              {{"type", "BackGroundMusic"}, {"asc", "Music"}, {"volume", volume}}}}};
}

// A slider bound to a volume setting ("SoundSettings" or "MusicSettings").
inline core::Json SliderNode(const std::string& name, const std::string& setting) {
    return {{"name", name},
            {"components", {{{"type", "Slider"}, {"value", 1}}, {{"type", setting}}}}};
}

// The settings panel: both sliders with their zero and non-zero icons (each
// icon a button that sets its slider: the speaker mutes, the crossed one
// restores full volume) and the vibration switch with its knob.
inline core::Json SettingsPanel() {
    auto icon = [](const std::string& name, const std::string& slider, float toValue) {
        return core::Json{{"name", name},
                          {"components",
                           {{{"type", "Image"}},
                            {{"type", "Button"}},
                            {{"type", "SetSliderValue"},
                             {"slider", "Settings/" + slider},
                             {"ToValue", toValue}}}}};
    };
    auto volume = [&](const std::string& name, const std::string& setting) {
        core::Json node = SliderNode(name, setting);
        node["components"].push_back({{"type", "SliderState"},
                                      {"_minus", "Settings/" + name + "/Minus"},
                                      {"_plus", "Settings/" + name + "/Plus"}});
        node["children"] = {icon("Minus", name, 0), icon("Plus", name, 1)};
        return node;
    };
    core::Json vibration = {
        {"name", "Vibration"},
        {"components",
         {{{"type", "Image"}},
          {{"type", "Button"},
           {"onClick", {{{"target", "Settings/Vibration"}, {"method", "Switch"}}}}},
          {{"type", "VibrationManager"},
           {"_left", "Settings/Vibration/Left"},
           {"_right", "Settings/Vibration/Right"},
           {"_box", "Settings/Vibration/Knob"},
           {"img", "Settings/Vibration"}}}},
        {"children",
         {{{"name", "Left"}, {"position", {-40, 0, 0}}},
          {{"name", "Right"}, {"position", {40, 0, 0}}},
          {{"name", "Knob"}}}}};
    return {{"name", "Settings"},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {volume("SoundSlider", "SoundSettings"), volume("MusicSlider", "MusicSettings"),
              vibration}}};
}

// The object at that path from its scene root, active or not; null when there is none.
inline core::GameObject* FindPath(const std::string& path) {
    return core::GameObject::FindByPath(path);
}

// The sound test game, with the last one-shot the game's components played.
class AudioGame : public SoundGame {
public:
    using SoundGame::SoundGame;
    static const audio::AudioSystem::PlayedOneShot& LastShot() {
        return Sound().recentOneShots().back();
    }
};

}  // namespace audio_tests
