/*
 * Edits UTF-8 text at its end and tells listeners through Changed, which the editing methods call
 * only when the text really differs. The text component and the placeholder are not touched by an
 * edit; LateUpdate brings them into line once a frame. Focus is not stored here: the field asks
 * the event system whether it has it, and the UI system to move it.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"

namespace ui {
ARCHERY_CLASS(InputField);

namespace {
bool IsContinuationByte(char c) {
    // Bytes after the first of a UTF-8 character start with the bits 10: 0xA9 & 0xC0 gives 0x80, a
    // lead byte such as 0xC3 gives 0xC0.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t CharacterCount(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += IsContinuationByte(c) ? 0 : 1;
    return n;
}
}  // namespace

void InputField::Reflect(core::ClassBuilder<InputField>& c) {
    c.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = std::move(value);
}

void InputField::SetText(std::string value) {
    // Also stops a listener that sets the same text again from calling itself without end.
    if (value == text) return;
    text = std::move(value);
    Changed();
}

void InputField::Changed() {
    onValueChanged.Invoke(text);
}

bool InputField::isFocused() const {
    return EventSystem::focusedInputField() == this;
}

void InputField::ActivateInputField() {
    if (UISystem* system = UISystem::Current(); system && IsInteractable()) system->Focus(this);
}

void InputField::DeactivateInputField() {
    if (UISystem* system = UISystem::Current(); system && isFocused()) system->Focus(nullptr);
}

void InputField::Type(std::string_view typed) {
    size_t count = CharacterCount(text);
    std::string added;
    for (size_t i = 0; i < typed.size();) {
        size_t end = i + 1;
        while (end < typed.size() && IsContinuationByte(typed[end])) ++end;
        auto lead = static_cast<unsigned char>(typed[i]);
        bool control = lead < 0x20 || lead == 0x7F;  // one line: no tabs, breaks or deletes
        if (!control) {
            // Counts whole characters: with a limit of 5 and "abcd" present, typing "xyz" adds
            // only the x. Text already over the limit is not shortened, it just takes no more.
            if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
            added.append(typed.substr(i, end - i));
            ++count;
        }
        i = end;
    }
    if (added.empty()) return;
    text += added;
    Changed();
}

void InputField::Backspace() {
    if (text.empty()) return;
    // Walks back to the lead byte so that no half character remains: in the bytes 61 C3 A9, end
    // goes from 2 to 1 and the last two are erased.
    size_t end = text.size() - 1;
    while (end > 0 && IsContinuationByte(text[end])) --end;
    text.erase(end);
    Changed();
}

void InputField::OnPointerUp(const core::PointerEventData& e) {
    if (EventSystem::HandlerAt(e.position) == &gameObject()) ActivateInputField();
}

void InputField::LateUpdate() {
    if (Text* shown = textComponent.Get(); shown && shown->text != text) shown->SetText(text);
    if (Graphic* hint = placeholder.Get(); hint && hint->enabled() != text.empty())
        hint->SetEnabled(text.empty());
}

void InputField::OnDisable() {
    // A disabled field would otherwise keep the focus.
    DeactivateInputField();
}

}  // namespace ui
