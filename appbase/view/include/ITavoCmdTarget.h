// The object a drawing view hands its mouse and keyboard events to while a view command runs.
#pragma once

#include "PvAppBaseExport.h"

/// A command target of a drawing view: real-time zoom (type 1), pan (2), 3D orbit (3).
class PVAPPBASE_EXPORT ITavoCmdTarget
{
public:
    virtual ~ITavoCmdTarget() = default;

    /// Whether a press, drag and release cycle is running.
    virtual bool isDragging() const = 0;
    /// The target's type number.
    virtual int getType() const = 0;
};
