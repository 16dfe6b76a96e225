#pragma once

namespace merovin::shell {

// The desktop frame's sizes, in logical pixels.
inline constexpr int kSidebarCollapsed = 72;
inline constexpr int kSidebarExpanded = 248;
inline constexpr int kStripHeight = 50;
inline constexpr int kCaptionButtonsWidth = 138;
inline constexpr int kToggleSize = 40;
inline constexpr int kToggleIcon = 20;
inline constexpr int kLogoHeight = 22;
inline constexpr int kHostedColumn = 880;
inline constexpr int kHostedRuleTop = 55;

inline constexpr int sidebarWidth(bool collapsed)
{
    return collapsed ? kSidebarCollapsed : kSidebarExpanded;
}

} // namespace merovin::shell
