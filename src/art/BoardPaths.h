#pragma once
// The 28 intro paths "Paths/Path03010" ... "Paths/Path05034": smooth curves in the path's
// own space that start off-screen and end at their own origin, so a path instance placed on
// a letter's layout position brings the letter to rest there. Each is laid out in units of its
// own and its instance scaled to its reach, so that every flight takes the same short time. The identifier's family (its
// fourth digit) says where a letter comes from: 1 from above, 2 from beside, 3 from behind
// the camera; the last digit varies the side and height.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace lexi {

class Resources;

// The path identifiers, in table order.
std::vector<std::string> BoardPathIds();
// Bezier points (anchors and handles) of a path identifier, as placed in the world; empty for
// an unknown one.
std::vector<Vec3> BoardPathPoints(const std::string& id);
// Registers every path as a prefab whose root carries a BezierPath.
void RegisterBoardPaths(Resources& res);

}  // namespace lexi
