// The world draw of hidden-line output.
#pragma once

#include "PvGiContextImpl.h"
#include "PvGraphicsExport.h"

/// The world draw through which a view collects the geometry of hidden-line output; its output
/// stages hand the figures to the solid modeler instead of writing display records.
class PVGRAPHICS_EXPORT PvGiWorldDrawImplForHide : public PvGiWorldDrawImpl
{
public:
    PvGiWorldDrawImplForHide() = default;
    ~PvGiWorldDrawImplForHide() override;
};
