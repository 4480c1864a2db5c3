#pragma once
// For window tests: the longest pause between the ticks of a 5 ms timer,
// that is how long the window handled no event (input would have waited).
#include <wx/timer.h>

#include <algorithm>
#include <chrono>

class StallMeter : public wxTimer {
public:
    StallMeter() { Start(5); }
    void Notify() override
    {
        const auto now = std::chrono::steady_clock::now();
        if (ticks > 0)
            longest = std::max(longest, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
        ++ticks;
    }
    double longest = 0;
    int ticks = 0;

private:
    std::chrono::steady_clock::time_point m_last;
};
