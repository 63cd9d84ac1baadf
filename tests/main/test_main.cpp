// The entry point of every test program: SDL runs headless (its dummy video
// and audio drivers) unless the environment already names a driver, so a
// test never opens a real window or sound card by accident.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
