#pragma once

#include <QPoint>
#include <QRect>

namespace torvane {

// The X server's pixels in the toolkit's logical units. The toolkit keeps the primary output's
// top-left corner where the server has it and divides distances from it by the output's scale;
// the same is done here, with the primary output's scale for every point.

// The logical unit that holds the server's pixel.
QPoint logicalPoint(QPoint server);
// The logical units that cover the server's area, rounded outward.
QRect logicalArea(const QRect& server);
// A width in the server's pixels, such as a frame's border, to the nearest logical unit.
int logicalLength(int server);

}  // namespace torvane
