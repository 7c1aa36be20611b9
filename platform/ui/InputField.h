#pragma once
// A one-line text field. A click focuses it; while focused, typed text (the
// keyboard on desktop, the on-screen keyboard on phones) is added at the
// end, Backspace removes the last character and Return ends the edit, as
// does a press anywhere else. Every change of the text is announced, with
// the new text; the end of an edit too.
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace ui {

class InputField : public Selectable {
public:
    std::string text;
    int characterLimit = 0;          // characters (not bytes); 0: no limit
    core::Ref<Text> textComponent;   // shows the text
    core::Ref<Graphic> placeholder;  // shown while the text is empty
    StringEvent onValueChanged;
    StringEvent onEndEdit;

    static void Reflect(core::ClassBuilder<InputField>& c);

    // Listeners hear of it when the text changes, as when the player types.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);

    bool isFocused() const;
    void ActivateInputField();
    // Ends the edit (onEndEdit) if the field has focus.
    void DeactivateInputField();

    // ---- keys while focused, fed by the user-interface system ----
    void Type(std::string_view typed);
    void Backspace();

    void OnPointerUp(const core::PointerEventData& e) override;
    // Shows the text and the placeholder; a text written straight into the field shows too.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Changed();
};

}  // namespace ui
