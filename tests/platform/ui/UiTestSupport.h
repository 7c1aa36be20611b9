#pragma once
// What the user-interface tests share: a probe component that records the
// moments it gets, scene nodes for rectangles, and a headless game that
// feeds pointer and key events through core::Input a frame at a time.
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessGame.h"
#include "platform/ui/UI.h"

class Probe : public core::Component {
public:
    std::string label = "probe";
    int layoutChanges = 0;
    core::PointerEventData lastEvent;
    static inline std::vector<std::string> log;

    static void Reflect(core::ClassBuilder<Probe>& c) {
        c.Field("label", &Probe::label).Method("Play", &Probe::Play).Method("Say", &Probe::Say);
    }
    void OnPointerDown(const core::PointerEventData& e) override { Record("down", e); }
    void OnPointerUp(const core::PointerEventData& e) override { Record("up", e); }
    void OnPointerExit(const core::PointerEventData& e) override { Record("exit", e); }
    void OnRectTransformDimensionsChange() override { ++layoutChanges; }
    void Play() { log.push_back(label + ".Play"); }
    void Say(const std::string& words, int times) {
        log.push_back(label + ".Say " + words + " " + std::to_string(times));
    }

private:
    void Record(const char* what, const core::PointerEventData& e) {
        lastEvent = e;
        log.push_back(label + "." + what);
    }
};

// Lists of nodes or components. A vector, not a Json: a braced list of one
// Json is that Json itself under clang, an array of it under GCC.
using Nodes = std::vector<core::Json>;

// A scene node with a rectangle; `components` come after it.
core::Json RectNode(const std::string& name, core::Vector2 anchorMin, core::Vector2 anchorMax,
                    core::Vector2 pivot, core::Vector2 anchoredPosition, core::Vector2 sizeDelta,
                    Nodes components = {}, Nodes children = {});
// A rectangle of `size` layout units centred on its parent, moved by `offset`.
core::Json CentredNode(const std::string& name, core::Vector2 offset, core::Vector2 size,
                       Nodes components = {}, Nodes children = {});
// A rectangle filling its parent.
core::Json StretchedNode(const std::string& name, Nodes components = {}, Nodes children = {});
core::Json CanvasNode(const std::string& name, Nodes children, int sortingOrder = 0);
core::Json ProbeComponent(const std::string& label);
core::Json ImageComponent(core::Color color = {1, 1, 1, 1});

class UiGame {
public:
    // Starts a headless game on a fresh asset folder and loads `objects` as the scene "Test".
    explicit UiGame(const core::Json& objects, core::EngineOptions options = {});

    bool loaded() const { return loaded_; }
    headless::HeadlessGame& game() { return *game_; }

    // Each pushes one event and runs one frame.
    void Press(float x, float y);
    void Move(float x, float y);
    void Release(float x, float y);
    void Tap(float x, float y);
    void Type(const std::string& text);
    void Key(core::KeyCode key);
    void Frames(int count = 1) { game_->Frames(count); }

    static core::GameObject& Object(const std::string& path);
    template <class T>
    static T& Get(const std::string& path) {
        T* found = Object(path).GetComponent<T>();
        if (!found) throw std::runtime_error(path + " has no such component");
        return *found;
    }

private:
    void Push(core::InputEvent e);
    std::unique_ptr<headless::HeadlessGame> game_;
    bool loaded_ = false;
};

// The four world corners of a rectangle as screen x, y.
std::vector<core::Vector2> Corners(const std::string& path);
