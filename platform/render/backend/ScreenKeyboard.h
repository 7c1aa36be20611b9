#pragma once
// The on-screen keyboard while a text field takes typing. SDL shows it itself
// on phones running the game natively (ScreenKeyboardNative.cpp); a phone's
// browser shows one only for a focused page element, so the page focuses a
// hidden one and passes what is typed into it on as SDL text events
// (ScreenKeyboardWeb.cpp).
namespace render::ScreenKeyboard {

void Show();
void Hide();

}  // namespace render::ScreenKeyboard
