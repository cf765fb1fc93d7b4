// Clocks: the high-resolution counter, the millisecond clock, sleep and the calendar time.
#pragma once
#include <cstdint>

namespace plat {

// 0 when there is no high-resolution counter.
uint64_t PerformanceFrequency();
uint64_t PerformanceCounter();
// Milliseconds since an arbitrary start; wraps at 2^32.
uint32_t Milliseconds();
void Sleep(uint32_t ms);
// Seconds since the epoch (the seed of the random generator).
int64_t CalendarSeconds();
// The system timer resolution; a no-op where the system has no such setting.
void BeginTimerPeriod(uint32_t ms);
void EndTimerPeriod(uint32_t ms);

} // namespace plat
