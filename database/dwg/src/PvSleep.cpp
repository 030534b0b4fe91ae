// Delays of the current thread in waits shorter than a second.

#include "PvSleep.h"

#include <chrono>
#include <thread>

std::vector<std::uint32_t> pvSleepSteps(std::uint32_t milliseconds)
{
    std::vector<std::uint32_t> steps;
    while (milliseconds >= 1000) {
        steps.push_back(999);
        milliseconds -= 999;
    }
    if (milliseconds > 0)
        steps.push_back(milliseconds);
    return steps;
}

void PvSleep(std::uint32_t milliseconds)
{
    for (const std::uint32_t step : pvSleepSteps(milliseconds))
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
}
