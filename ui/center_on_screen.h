#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace plindo {

/// Moves a window, before it is shown, to the middle of its screen's free area, its top left
/// corner kept on that area.
void CenterOnScreen(QWidget* window);

/// The top left corner of a frame centred on the free area `room`; a frame larger than the area
/// keeps its top left corner (the title bar) on it.
QPoint CentredPlace(const QRect& frame, const QRect& room);

/// The size a resizable window starts at: its first look, more on a large screen (three tenths
/// of the free area's width, nine twentieths of its height), never more than the free area.
QSize StartSize(const QSize& first_look, const QSize& room);

}  // namespace plindo
