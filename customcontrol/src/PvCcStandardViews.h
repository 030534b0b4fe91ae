// The ten standard views of a drawing, in the order the view gallery and the view button offer
// them: six orthographic views and four isometric ones.
#pragma once

#include <cstddef>

namespace PvCc {

/// A caption and the picture of its gallery item.
struct GalleryEntry
{
    const char *caption;
    const char *icon;
};

constexpr std::size_t kStandardViewCount = 10;
extern const GalleryEntry kStandardViews[kStandardViewCount];

} // namespace PvCc
