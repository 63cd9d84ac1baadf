// Driving the input manager from tests: SDL started headless, events built
// and pushed into SDL's queue, and a script of events fed in step by step
// while the code under test sleeps on the virtual clock.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace test {

// Starts SDL's video (dummy driver unless one is set), joystick and event
// subsystems, once per test program.
void StartSdlForInput();
// Empties SDL's event queue.
void DrainEvents();

SDL_Event KeyPress(SDL_Keycode key, uint16_t mod = KMOD_NONE);
SDL_Event KeyRelease(SDL_Keycode key, uint16_t mod = KMOD_NONE);
SDL_Event MouseButton(uint8_t button, bool pressed);
SDL_Event Wheel(int y);
SDL_Event WindowEvent(uint32_t windowId, uint8_t event, int data1 = 0, int data2 = 0);
void Push(std::initializer_list<SDL_Event> events);
// A press and a release of the key (seen as one typed key by one pump).
void PushTap(SDL_Keycode key, uint16_t mod = KMOD_NONE);

// While alive, the program runs on the virtual clock and every SYS_Sleep
// advances it by the time asked for, then carries out the next step of the
// script. A step can push events or do anything else (move a virtual
// joystick). Once the script is used up, sleeping goes on with no input;
// after a very long time of that the script throws, so that code waiting for
// input that never comes fails instead of hanging the test.
class InputScript {
public:
    explicit InputScript(uint32_t startMs = 0);
    ~InputScript();
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // Steps, one per sleep, in order.
    InputScript& Then(std::initializer_list<SDL_Event> events);
    InputScript& ThenTap(SDL_Keycode key, uint16_t mod = KMOD_NONE);
    InputScript& ThenDo(std::function<void()> action);
    // Steps that do nothing.
    InputScript& Idle(int sleeps);

    int sleepsSoFar() const { return sleeps_; }
    bool finished() const { return next_ >= steps_.size(); }
    // The virtual time in ms.
    uint32_t now() const;

private:
    static void Sleep(uint32_t ms);
    std::vector<std::function<void()>> steps_;
    size_t next_ = 0;
    int sleeps_ = 0;
    int idleAfterEnd_ = 0;
};

}  // namespace test
