#pragma once
// The arithmetic of the horizontal bar chart (plot box, 3-D depth, scale
// maximum, ticks, bar slots), kept apart from the window so it can be
// checked without a display.
#include <wx/string.h>

#include <vector>

struct HzBarLayout {
    int x0 = 0;        // left edge of the plot
    int bottom = 0;    // plot bottom y, also the height shared by the bars
    int width = 0;     // plot width
    int depth = 0;     // 3-D depth and its offsets
    int dx = 0;
    int dy = 0;
    double maximum = 0;        // scale maximum after rounding
    double valuePerPixel = 0;
    double step = 0;           // tick step
    int tickCount = 0;
    int tickSpacing = 0;       // pixels between ticks
    bool drawable = false;     // false: only the background is painted
};

constexpr int kHzBarLeftMargin = 30;
constexpr int kHzBarBottomMargin = 20;
constexpr int kHzBarTopMargin = 60;
constexpr int kHzBarRightMargin = 80;

// `labelArea` is the width of "H", the widest label and "W" together.
// A fixed maximum above 0 is the scale's maximum, otherwise the largest
// value is.
HzBarLayout CalculateHzBar(int panelWidth, int panelHeight, int labelArea, double fixedMaximum,
                           const std::vector<double>& values);

// The scale maximum rounded up to two significant digits' next step.
double RoundHzBarMaximum(double maximum);

// A tick's text: "%d" for whole steps, else one to three decimals.
wxString HzBarTickText(double value, double step);

// Bar slots: thickness, gap and the top y of each bar that is drawn (bars
// whose top would be at or below the plot bottom are left out).
struct HzBarSlots {
    int thickness = 0;
    int gap = 0;
    std::vector<int> tops;
};
HzBarSlots HzBarBarSlots(const HzBarLayout& layout, size_t bars);

// A bar's length in pixels (at least 3).
int HzBarLength(const HzBarLayout& layout, double value);
