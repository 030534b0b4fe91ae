#pragma once

// The display object of a hatch, which may be left out of real-time pan and zoom.

#include "PvDoComplexDisplayObject.h"

/// Skips its drawing (answering true) while a real-time pan or zoom runs with ZOOMDISPHATCH
/// off; otherwise draws as a complex display object.
class PVGRAPHICS_EXPORT PvDoHatchDisplayObject : public PvDoComplexDisplayObject
{
public:
    PvDoHatchDisplayObject() = default;
    ~PvDoHatchDisplayObject() override;

    bool draw(PvDoDrawInfo &drawInfo, std::vector<PvDoDisplayObject *> *visited) override;
    /// Deep, as for every complex display object.
    PvDoDisplayObject *copy() override;
};
