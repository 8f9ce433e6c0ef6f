#pragma once
// The few window-system metrics that the controls' geometry rules are written in. They are the
// classic desktop's values: Qt has no counterpart for frame and border widths.
namespace ui {

inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CYSMCAPTION = 51;

// GetSystemMetrics for the indexes above; 0 for any other (as the system answers an unknown one).
constexpr int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CYSMCAPTION: return 16;
    default: return 0;
    }
}

}  // namespace ui
