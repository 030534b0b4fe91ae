// What a vectoriser shows to the geometry conveyor it feeds.
#pragma once

#include "PvDatabaseExport.h"

#include <cstdint>

class KtGeVector3d;
class KtGePoint3d;
class KtGiContext;
class KtGiDrawable;
class KtGiSubEntityTraits;
class KtGiViewport;

/// The drawing context, the current traits and drawable, the viewport and the abort state that
/// the geometry simplifier reads while it turns primitives into output.
class PVDATABASE_EXPORT KtGiConveyorContext
{
public:
    virtual ~KtGiConveyorContext();

    virtual KtGiContext *giContext() const = 0;
    virtual KtGiSubEntityTraits &subEntityTraits() const = 0;
    /// The drawable being drawn; null when unknown.
    virtual KtGiDrawable *currentDrawable() const = 0;
    virtual KtGiViewport *giViewport() const = 0;
    /// Called when the traits changed and the output is to follow them.
    virtual void onTraitsModified() = 0;

    /// Does nothing here.
    virtual void onTextProcessing(const KtGePoint3d &position, const KtGeVector3d &xAxis,
                                  const KtGeVector3d &yAxis)
    {
        (void)position;
        (void)xAxis;
        (void)yAxis;
    }

    virtual bool regenAbort() const = 0;

    /// 0 here.
    virtual std::uint32_t drawContextFlags() const { return 0; }
};
