/*
 * Translates key codes between SDL and the engine. Printable ASCII codes are the same on both
 * sides apart from being lowered to small letters, and other keys are looked up in one table that
 * serves both directions. Names come from KeyNames, and name() first checks through toSdl() that
 * SDL has a key for the code.
 */
#include "platform/backends/desktop/DesktopKeys.h"

#include <cctype>

#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyNames.h"

namespace engine {

namespace {
// One row pairs an SDL key with an engine code. Both searches take the first match, so a code
// listed twice would only ever give its first row.
struct Named {
    SDL_Keycode sdl;
    int code;
};
// Keys outside the printable range, both ways.
const Named kSpecial[] = {
    {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},         {SDLK_RETURN, KeyCode::Return},
    {SDLK_ESCAPE, KeyCode::Escape},       {SDLK_DELETE, KeyCode::Delete},   {SDLK_KP_0, KeyCode::Keypad0},
    {SDLK_KP_1, KeyCode::Keypad0 + 1},    {SDLK_KP_2, KeyCode::Keypad0 + 2}, {SDLK_KP_3, KeyCode::Keypad0 + 3},
    {SDLK_KP_4, KeyCode::Keypad0 + 4},    {SDLK_KP_5, KeyCode::Keypad0 + 5}, {SDLK_KP_6, KeyCode::Keypad0 + 6},
    {SDLK_KP_7, KeyCode::Keypad0 + 7},    {SDLK_KP_8, KeyCode::Keypad0 + 8}, {SDLK_KP_9, KeyCode::Keypad0 + 9},
    {SDLK_KP_PERIOD, KeyCode::KeypadPeriod}, {SDLK_KP_DIVIDE, KeyCode::KeypadDivide},
    {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply}, {SDLK_KP_MINUS, KeyCode::KeypadMinus},
    {SDLK_KP_PLUS, KeyCode::KeypadPlus},  {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},      {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert},       {SDLK_HOME, KeyCode::Home},       {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp},       {SDLK_PAGEDOWN, KeyCode::PageDown}, {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F1 + 1},           {SDLK_F3, KeyCode::F1 + 2},       {SDLK_F4, KeyCode::F1 + 3},
    {SDLK_F5, KeyCode::F1 + 4},           {SDLK_F6, KeyCode::F1 + 5},       {SDLK_F7, KeyCode::F1 + 6},
    {SDLK_F8, KeyCode::F1 + 7},           {SDLK_F9, KeyCode::F1 + 8},       {SDLK_F10, KeyCode::F1 + 9},
    {SDLK_F11, KeyCode::F1 + 10},         {SDLK_F12, KeyCode::F1 + 11},     {SDLK_F13, KeyCode::F1 + 12},
    {SDLK_F14, KeyCode::F1 + 13},         {SDLK_F15, KeyCode::F1 + 14},     {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift},    {SDLK_RCTRL, KeyCode::RightControl}, {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RALT, KeyCode::RightAlt},       {SDLK_LALT, KeyCode::LeftAlt},
};
}  // namespace

// SDL's codes for printable keys are their ASCII values, so 'A' (65) and 'a' (97) both give 97.
// The range test also keeps the argument valid for tolower. Delete is 127, just outside the range,
// and so comes from the table.
int DesktopKeys::toEngine(SDL_Keycode key) {
    if (key >= 32 && key < 127) return static_cast<int>(std::tolower(static_cast<unsigned char>(key)));
    for (const Named& n : kSpecial)
        if (n.sdl == key) return n.code;
    // handle() in DesktopInput ignores a key that ends up here.
    return KeyCode::None;
}

// The reverse of toEngine(), with the same range and table. Negative codes and codes without a row
// give SDLK_UNKNOWN, which name() turns into an empty name.
SDL_Keycode DesktopKeys::toSdl(int code) {
    if (code >= 32 && code < 127) return static_cast<SDL_Keycode>(std::tolower(code));
    for (const Named& n : kSpecial)
        if (n.code == code) return n.sdl;
    return SDLK_UNKNOWN;
}

// One set of names for every backend: the engine's (the desktop test checks that SDL names keys the same).
std::string DesktopKeys::name(int code) { return toSdl(code) == SDLK_UNKNOWN ? std::string() : KeyNames::name(code); }

// Doesn't check for an SDL key as name() does, so a caller that needs one has to test toSdl() of
// the result.
int DesktopKeys::fromName(std::string_view name) { return KeyNames::fromName(name); }

}  // namespace engine
