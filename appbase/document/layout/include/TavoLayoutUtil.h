// The paper-space viewports of layouts: the default pair a layout gets when it is first shown,
// the overall viewport, the active model view and the header's record of the active viewport.
#pragma once

#include "PvAppBaseExport.h"

class KtDbDatabase;
class KtDbObjectId;
class KtGePoint3d;

/// Operations on the viewports of paper-space layouts. A null database stands for the working
/// database throughout. An object that cannot be opened makes an operation do nothing (or
/// answer the null id); only saveAcitveVp2DbHeader reports it.
class PVAPPBASE_EXPORT TavoLayoutUtil
{
public:
    TavoLayoutUtil() = delete;

    /// Gives the layout layoutId its default viewports unless TILEMODE is on or the current
    /// paper space has its overall viewport already.
    static void loadLayoutViewports(KtDbDatabase *db, const KtDbObjectId &layoutId);
    /// The viewport entity of the VX table's record at index 1 (the one after the
    /// placeholder); the null id when the table or that record cannot be opened.
    static KtDbObjectId getOverAllViewportId(KtDbDatabase *db);
    /// Lets the layout take its default plot settings and adds two viewports to the paper
    /// space: the overall one over the paper limits, and one over the middle of the printable
    /// area showing the drawing's extents (its limits while it has none) as the active model
    /// view sees them. The first becomes the header's top viewport.
    static void buildDefaultViewport(KtDbDatabase *db, const KtDbObjectId &layoutId);
    /// The viewport table record "*ACTIVE", or the null id.
    static KtDbObjectId getActiveVport(KtDbDatabase *db);
    /// point, given in user coordinates, through the active viewport of the active graphics;
    /// out stays as it is without graphics or active viewport.
    static void ucs2rp(const KtGePoint3d &ucsPoint, KtGePoint3d &out);
    /// True for a layout that has never been set up: its block holds nothing but paper-space
    /// viewports numbered 1, and its plot paper is 0 by 0. False when the layout or its block
    /// cannot be opened.
    static bool checkFirstActiveLayout(const KtDbObjectId &layoutId);
    /// Makes the VX record of the layout's active viewport the header's top viewport (the
    /// null id while the layout has no valid active viewport). False only when the layout
    /// cannot be opened.
    static bool saveAcitveVp2DbHeader(KtDbDatabase *db, const KtDbObjectId &layoutId);
};
