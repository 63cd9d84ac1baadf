/*
 * Builds SDL events and plays scripted steps while the code under test sleeps. The constructor
 * installs the virtual clock and a static sleep hook, which finds the script through activeScript,
 * so one script can be active at a time. Then, ThenTap, ThenDo and Idle all append to one list of
 * functions, and Sleep takes one from it per call.
 */
#include "support/input_script.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/clock.h"

namespace test {

namespace {
InputScript* activeScript = nullptr;
// About 17 minutes of virtual time without any input.
constexpr int maxIdleSleepsAfterEnd = 200000;
}  // namespace

void StartSdlForInput() {
    // All three subsystems must be running to return early; a partial start still goes through
    // SDL_Init.
    if (SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) ==
        (SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS))
        return;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(SDL_GetError());
}

void DrainEvents() {
    // Pumping first brings waiting device events into the queue, so the flush removes them too.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

namespace {
SDL_Event KeyEvent(uint32_t type, SDL_Keycode key, uint16_t mod) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    // Looked up from the key in the current layout, so code reading either field sees the same
    // key.
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.keysym.mod = mod;
    return e;
}
}  // namespace

SDL_Event KeyPress(SDL_Keycode key, uint16_t mod) { return KeyEvent(SDL_KEYDOWN, key, mod); }
SDL_Event KeyRelease(SDL_Keycode key, uint16_t mod) { return KeyEvent(SDL_KEYUP, key, mod); }

SDL_Event MouseButton(uint8_t button, bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    return e;
}

SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event WindowEvent(uint32_t windowId, uint8_t event, int data1, int data2) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

void Push(std::initializer_list<SDL_Event> events) {
    // Copies each event because SDL_PushEvent takes a non-const pointer. Only a negative result is
    // an error; 0 means an event filter dropped it.
    for (SDL_Event e : events)
        if (SDL_PushEvent(&e) < 0) throw std::runtime_error(SDL_GetError());
}

void PushTap(SDL_Keycode key, uint16_t mod) { Push({KeyPress(key, mod), KeyRelease(key, mod)}); }

InputScript::InputScript(uint32_t startMs) {
    virtual_clock::Install(startMs);
    SYS_SetSleepHook(Sleep);
    activeScript = this;
}

InputScript::~InputScript() {
    activeScript = nullptr;
    virtual_clock::Uninstall();
}

InputScript& InputScript::Then(std::initializer_list<SDL_Event> events) {
    // The list's storage ends with the caller's statement, while the step runs at a later sleep,
    // so the events are copied into the closure.
    std::vector<SDL_Event> copy(events);
    steps_.push_back([copy] {
        for (SDL_Event e : copy) SDL_PushEvent(&e);
    });
    return *this;
}

InputScript& InputScript::ThenTap(SDL_Keycode key, uint16_t mod) {
    return Then({KeyPress(key, mod), KeyRelease(key, mod)});
}

InputScript& InputScript::ThenDo(std::function<void()> action) {
    steps_.push_back(std::move(action));
    return *this;
}

InputScript& InputScript::Idle(int sleeps) {
    for (int i = 0; i < sleeps; ++i) steps_.push_back([] {});
    return *this;
}

uint32_t InputScript::now() const { return virtual_clock::Now(); }

void InputScript::Sleep(uint32_t ms) {
    // Time moves before the step runs, so the step sees the time at which the sleep ends. This
    // happens even with no active script.
    virtual_clock::Advance(ms);
    InputScript* s = activeScript;
    if (!s) return;
    ++s->sleeps_;
    if (s->next_ < s->steps_.size()) {
        // next_ moves on before the call, so a step that sleeps itself runs the following step
        // rather than itself again.
        s->steps_[s->next_++]();
        return;
    }
    // Only sleeps after the last step count; number 200001 throws.
    if (++s->idleAfterEnd_ > maxIdleSleepsAfterEnd)
        throw std::runtime_error("the input script ran out while the code still waited");
}

}  // namespace test
