// The frame pacer: when a frame is due and what dt it carries.
#include "engine/system.h"
#include "platform/headless.h"
#include "support/engine_fixture.h"

namespace {

class PacerTest : public EngineTest {};

// RestartFrameClock leaves dt at zero, yet the first due frame after it still reports all 743 ms
// advanced before the restart as its dt.
TEST_F(PacerTest, FirstFrameCarriesTheWholeStartUp) {
    headless::AdvanceMs(743); // window creation and asset loading
    qeSystem::RestartFrameClock();
    EXPECT_EQ(dt, 0.0f);
    ASSERT_EQ(qeSystem::IsFrameDue(), 1);
    EXPECT_FLOAT_EQ(dt, 0.743f);
}

// dt is the time since the last due frame, in seconds, counted in whole milliseconds: 16 ms and
// then 1 ms give 0.017.
TEST_F(PacerTest, FrameIsDueOncePerPeriodAndDtHasMillisecondSteps) {
    headless::AdvanceMs(16);
    EXPECT_EQ(qeSystem::IsFrameDue(), 0); // 16 ms < 1/60 s
    headless::AdvanceMs(1);
    ASSERT_EQ(qeSystem::IsFrameDue(), 1);
    EXPECT_FLOAT_EQ(dt, 0.017f);
    // The due frame moved the reference to its own moment, so a second poll with no time passing
    // finds nothing due.
    EXPECT_EQ(qeSystem::IsFrameDue(), 0); // polled again at once: not due
}

TEST_F(PacerTest, DueAtExactlyOnePeriodAndNotOneTickBefore) {
    // With a counter of a million ticks a second, 1000000 / 60 = 16666.67 truncates to 16666 ticks
    // per frame.
    ASSERT_EQ(ticksPerFrame, 16666); // a million counter ticks a second, over 60
    // Two rounds show that each due frame restarts the count exactly: 16665 µs is not enough, and
    // 16666 µs is.
    for (int frame = 0; frame < 2; ++frame) {
        headless::AdvanceUs(16665);
        EXPECT_EQ(qeSystem::IsFrameDue(), 0) << frame;
        headless::AdvanceUs(1);
        EXPECT_EQ(qeSystem::IsFrameDue(), 1) << frame;
    }
}

// The frame at 40 ms is 23 ms late; the next one is due at 57 ms, not at 33 ms.
TEST_F(PacerTest, LatenessIsNeverMadeUp) {
    headless::AdvanceMs(40);
    ASSERT_EQ(qeSystem::IsFrameDue(), 1);
    // The next frame is one period after the moment the late frame ran, not after its deadline.
    headless::AdvanceMs(16);
    EXPECT_EQ(qeSystem::IsFrameDue(), 0);
    headless::AdvanceMs(1);
    EXPECT_EQ(qeSystem::IsFrameDue(), 1);
}

// A five-second gap yields a single frame with dt 5.0 and no catch-up frames after it.
TEST_F(PacerTest, LongGapGivesOneFrameWithTheWholeGap) {
    headless::AdvanceMs(5000);
    ASSERT_EQ(qeSystem::IsFrameDue(), 1);
    EXPECT_FLOAT_EQ(dt, 5.0f);
    EXPECT_EQ(qeSystem::IsFrameDue(), 0);
}

// The clock steps back from 10000 to 9000 ms; the pass that sees this takes 9000 as the new
// reference, so the next frame is due at 9017.
TEST_F(PacerTest, ClockRunningBackwardsRestartsTheReference) {
    headless::SetTimeMs(10000);
    ASSERT_EQ(qeSystem::IsFrameDue(), 1);
    headless::SetTimeMs(9000);
    EXPECT_EQ(qeSystem::IsFrameDue(), 0); // the pass that sees it is not due
    headless::AdvanceMs(16);
    EXPECT_EQ(qeSystem::IsFrameDue(), 0);
    headless::AdvanceMs(1);
    EXPECT_EQ(qeSystem::IsFrameDue(), 1); // one period after the backward reading
}

// With zero frames a second, ticksPerFrame is 0, so every poll is due; dt stays 0 because no time
// passes between polls.
TEST_F(PacerTest, ZeroFramesPerSecondMakesEveryPassDue) {
    qeSystem::InitFrameTimer(0);
    EXPECT_EQ(ticksPerFrame, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(qeSystem::IsFrameDue(), 1);
    EXPECT_EQ(dt, 0.0f);
}

// A performance frequency of 0 turns the counter off, and 1000 / 60 truncates to 16 ms per frame.
TEST_F(PacerTest, WithoutACounterTheMillisecondClockPacesSixteenMilliseconds) {
    headless::SetPerformanceFrequency(0);
    qeSystem::InitFrameTimer(60);
    EXPECT_EQ(useCounter, 0);
    EXPECT_EQ(ticksPerFrame, 16);
    headless::AdvanceMs(15);
    EXPECT_EQ(qeSystem::IsFrameDue(), 0);
    headless::AdvanceMs(1);
    EXPECT_EQ(qeSystem::IsFrameDue(), 1);
    EXPECT_FLOAT_EQ(dt, 0.016f);
}

// Activation zeroes dt and sets appActive but does not move the reference, so the next frame's dt
// covers the 3000 ms the window spent inactive.
TEST_F(PacerTest, ActivationZeroesDtButTheNextFrameCoversTheInactiveTime) {
    headless::AdvanceMs(17);
    ASSERT_EQ(qeSystem::IsFrameDue(), 1);
    headless::AdvanceMs(3000);
    qeSystem::WindowProc(WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(dt, 0.0f);
    EXPECT_EQ(appActive, 1);
    ASSERT_EQ(qeSystem::IsFrameDue(), 1);
    EXPECT_FLOAT_EQ(dt, 3.0f);
}

// InitWaits fills the slots with 999999999; SetWait stores the current time plus its argument, so
// 2000 + 1000 gives 3000.
TEST_F(PacerTest, WaitSlots) {
    qeSystem::InitWaits();
    EXPECT_EQ(waitSlots[1], 999999999);
    headless::SetTimeMs(2000);
    EXPECT_EQ(qeSystem::SetWait(1, 1000), 1);
    EXPECT_EQ(waitSlots[1], 3000);
    EXPECT_TRUE(headless::MessageBoxes().empty());

    // Slot numbers 0, 11 and -1 are each refused with 0, and each refusal shows one message box.
    for (int bad : {0, 11, -1}) {
        EXPECT_EQ(qeSystem::SetWait(bad, 5), 0);
    }
    ASSERT_EQ(headless::MessageBoxes().size(), 3u);
    EXPECT_EQ(headless::MessageBoxes()[0], "エラー発生|qeSystem::SetWait : ウェイトNoが範囲外です");
    EXPECT_EQ(waitSlots[10], 999999999);
}

} // namespace
