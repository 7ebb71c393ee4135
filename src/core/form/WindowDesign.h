#pragma once

// Measures of the window's design that both its behaviour and its layout depend on.
namespace window_design {

/// The outer size at the first show, which is also the smallest one.
constexpr int minimumWidth = 520;
constexpr int minimumHeight = 390;
/// The outer size of "Default size".
constexpr int defaultWidth = 768;
constexpr int defaultHeight = 568;
/// A tool bar button's width.
constexpr int toolBarButtonWidth = 87;

} // namespace window_design
