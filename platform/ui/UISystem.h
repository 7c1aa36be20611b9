#pragma once
// Runs the user interface in the frame. At the start of every frame it takes
// the frame's input from core::Input (it is the one caller of
// Input::BeginFrame), lays out every canvas for the screen size, raising
// layout changes, and routes the pointer: a press goes to the object under
// it (EventSystem::HandlerAt) as OnPointerDown; that object keeps the press,
// gets the moves as drags (sliders), OnPointerExit when the pointer leaves
// it, and on release OnPointerUp, then OnPointerExit if it had not left yet
// (a lifted finger leaves: a touch has no hover). Typed text goes to the
// focused text field. At render time it lays out what frame code changed
// since and gathers the draw list. A layout pass touches only the
// rectangles that changed; a steady frame lays out nothing.
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/UIDrawList.h"

namespace ui {

class Canvas;
class Graphic;
class RectTransform;
class InputField;

class UISystem : public core::EngineSystem {
public:
    static UISystem* Current();

    UISystem();
    ~UISystem() override;

    void BeginFrame() override;
    void Render() override;

    // This frame's input events, in order, as Input::BeginFrame handed them over.
    const std::vector<core::InputEvent>& frameEvents() const { return events_; }

    // Fits every root canvas to the screen, lays out what changed and raises the layout changes
    // due.
    void Layout();
    // This frame's draw list, laid out and gathered on first use in a frame;
    // the renderer may ask for it from its own render moment.
    const UIDrawList& DrawList();

    core::GameObject* pressedObject() const { return pressed_.Get(); }
    InputField* focusedInputField() const;
    // Moves the focus; the field losing it ends its edit. Null: no field.
    void Focus(InputField* field);

    // Every enabled graphic of the active root canvases, in drawing order,
    // into `out` (cleared first).
    static void GraphicsInDrawOrder(std::vector<Graphic*>& out);

private:
    enum class PointerMoment { Down, Up, Exit };
    void Route(const core::InputEvent& e);
    void PointerDown(const core::Vector2& position);
    void PointerMove(const core::Vector2& position);
    void PointerUp(const core::Vector2& position);
    core::PointerEventData EventAt(const core::Vector2& position);
    void Deliver(core::GameObject& object, PointerMoment moment,
                 const core::PointerEventData& data);
    bool PointerStillOver(const core::GameObject& object, const core::Vector2& position) const;

    std::vector<core::InputEvent> events_;
    core::Ref<core::GameObject> pressed_;
    bool pressExited_ = false;
    core::Vector2 pressPosition_{0, 0};
    core::Vector2 lastPosition_{0, 0};
    core::Ref<InputField> focused_;
    void LateLayout();

    UIDrawList drawList_;
    int drawListFrame_ = -1;
    int lateLayoutFrame_ = -1;
    // Scratch lists of every frame, kept with their memory.
    std::vector<Canvas*> canvases_;
    std::vector<core::Ref<RectTransform>> layoutChanged_;
    std::vector<Graphic*> graphics_;
};

}  // namespace ui
