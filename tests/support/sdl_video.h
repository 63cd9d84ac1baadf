// SDL's video on the dummy driver for a whole test program: install it once
// with ::testing::AddGlobalTestEnvironment(new test::SdlVideo).
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace test {

class SdlVideo : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

}  // namespace test
