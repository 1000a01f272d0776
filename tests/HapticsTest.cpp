// Haptic pulses: the recording twin keeps kinds in order, each kind has its own feel, the warning's
// second knock waits for the frame clock, and the SDL backend without a device only records.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"

namespace {

using eng::HapticKind;
using eng::Haptics;
using eng::RumbleStep;

// The pulses are compared in order and with the repeated Success kept, so a recorder that merged
// equal neighbours or sorted kinds would fail. The size is asserted first because the
// three-iterator std::equal would otherwise read past a shorter record.
TEST(Haptics, NullTwinRecordsKindsInOrder) {
  auto haptics = Haptics::CreateNull();
  const HapticKind asked[] = {HapticKind::LightImpact, HapticKind::Success, HapticKind::Success,
                              HapticKind::Warning, HapticKind::LightImpact};
  for (HapticKind kind : asked) haptics->Pulse(kind);
  ASSERT_EQ(haptics->Pulses().size(), std::size(asked));
  EXPECT_TRUE(std::equal(std::begin(asked), std::end(asked), haptics->Pulses().begin()));
  EXPECT_FALSE(haptics->HasDevice());
  EXPECT_EQ(haptics->DeviceName(), "none");

  haptics->ClearRecord();
  EXPECT_TRUE(haptics->Pulses().empty());
  EXPECT_TRUE(haptics->Rumbles().empty());
}

// The peak over both motors and all steps of a pattern; an empty pattern gives 0.
float Strongest(HapticKind kind) {
  float s = 0;
  for (const RumbleStep& step : Haptics::PatternOf(kind)) s = std::max({s, step.low, step.high});
  return s;
}

// The time from the pulse to the end of its last step. Each delay is taken from the pulse itself,
// not from the previous step, so the result is the largest delay plus length, not a sum.
uint32_t Span(HapticKind kind) {
  uint32_t end = 0;
  for (const RumbleStep& step : Haptics::PatternOf(kind)) end = std::max(end, step.delayMs + step.ms);
  return end;
}

TEST(Haptics, EachKindHasItsOwnFeel) {
  struct Feel {
    HapticKind kind;
    std::size_t steps;
    uint32_t minMs, maxMs;
  };
  const Feel feels[] = {
      {HapticKind::LightImpact, 1, 10, 30},
      {HapticKind::Success, 1, 40, 70},
      {HapticKind::Warning, 2, 100, 200},
  };
  for (const Feel& f : feels) {
    SCOPED_TRACE(eng::HapticKindName(f.kind));
    EXPECT_EQ(Haptics::PatternOf(f.kind).size(), f.steps);
    EXPECT_GE(Span(f.kind), f.minMs);
    EXPECT_LE(Span(f.kind), f.maxMs);
    for (const RumbleStep& step : Haptics::PatternOf(f.kind)) {
      EXPECT_GT(step.ms, 0u);
      EXPECT_LE(std::max(step.low, step.high), 1.0f);
    }
  }
  // Both comparisons are strict, so two kinds tuned to the same peak fail even when every step
  // stays within 1.0.
  EXPECT_LT(Strongest(HapticKind::LightImpact), Strongest(HapticKind::Success));
  EXPECT_LT(Strongest(HapticKind::Success), Strongest(HapticKind::Warning));
}

TEST(Haptics, WarningSecondKnockWaitsForTheFrameClock) {
  auto haptics = Haptics::CreateNull();
  haptics->Pulse(HapticKind::Warning);
  EXPECT_EQ(haptics->Rumbles().size(), 1u) << "the first knock starts at once";
  // Two frames make about 33 ms, too early for the second knock; the four frames after them bring
  // the clock to 100 ms, by which time it must have started. The second step's delay therefore has
  // to stay between those two times.
  haptics->Update(1.0f / 60);
  haptics->Update(1.0f / 60);
  EXPECT_EQ(haptics->Rumbles().size(), 1u);
  for (int i = 0; i < 4; ++i) haptics->Update(1.0f / 60);  // 100 ms in all
  ASSERT_EQ(haptics->Rumbles().size(), 2u);
  haptics->Update(1.0f);
  EXPECT_EQ(haptics->Rumbles().size(), 2u) << "a pattern plays once";
}

TEST(Haptics, NewPulseCancelsThePendingKnock) {
  auto haptics = Haptics::CreateNull();
  haptics->Pulse(HapticKind::Warning);
  haptics->Pulse(HapticKind::LightImpact);
  haptics->Update(1.0f);
  // The two rumbles are the warning's first knock and the light impact. A knock left pending would
  // have started during the one-second update and made three. Both pulses still count as asked
  // for.
  ASSERT_EQ(haptics->Rumbles().size(), 2u);
  EXPECT_EQ(haptics->Rumbles()[1].ms, Haptics::PatternOf(HapticKind::LightImpact)[0].ms);
  EXPECT_EQ(haptics->Pulses().size(), 2u);
}

TEST(Haptics, SdlBackendNeverFailsAndLogsOnce) {
  eng::Log log;
  log.SetEcho(false);
  auto haptics = Haptics::OpenSdl(log);
  ASSERT_NE(haptics, nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].rfind("haptics:", 0), 0u) << log.Lines()[0];
  haptics->Pulse(HapticKind::Success);
  haptics->Pulse(HapticKind::Warning);
  haptics->Update(0.2f);
  EXPECT_EQ(haptics->Pulses().size(), 2u);
  // One rumble comes from Success and two from Warning, whose second knock falls due within the
  // 0.2 s update. The count holds with or without a device, and pulsing adds no log line.
  EXPECT_EQ(haptics->Rumbles().size(), 3u);
  EXPECT_EQ(log.Lines().size(), 1u);
  if (!haptics->HasDevice()) {
    EXPECT_EQ(haptics->DeviceName(), "none");
  }
}

}  // namespace
