/*
 * Pairs the caption of each standard view with the resource path of its picture. ViewButton starts
 * with the first entry and tells its actions apart by caption, so captions must stay unique.
 */
#include "PvCcStandardViews.h"

namespace PvCc {

const GalleryEntry kStandardViews[kStandardViewCount] = {
        {"Top", ":/PVRC_VIETOP.png"},       {"Bottom", ":/PVRC_VIEBOT.png"},
        {"Left", ":/PVRC_VIELEF.png"},      {"Right", ":/PVRC_VIERIG.png"},
        {"Front", ":/PVRC_VIEFRO.png"},     {"Back", ":/PVRC_VIEBAC.png"},
        {"Southwest", ":/PVRC_VIESWI.png"}, {"Southeast", ":/PVRC_VIESEI.png"},
        {"Northeast", ":/PVRC_VIENEI.png"}, {"Northwest", ":/PVRC_VIENWI.png"},
};

} // namespace PvCc
