// Puts the headless platform and the engine's shell state back to a fresh start.
#pragma once
#include "engine/system.h"
#include "platform/headless.h"
#include "platform/random.h"
#include <gtest/gtest.h>

inline void ResetEngineForTest() {
    headless::Reset();
    qeSystem::ResetShellState();
    qeSystem::ResetShutdownFlag();
    qeSystem::InitFrameTimer(60);
    frameLimiter = 1;
    plat::SeedRandom(1);
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetEngineForTest(); }
};
