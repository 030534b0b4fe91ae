// The layer traits a view keeps for the layers of its drawing and of the drawing's external
// references.
#pragma once

#include "KtDbObjectId.h"
#include "PvGraphicsExport.h"

#include <map>
#include <vector>

struct PvGiLayerTraitsData;

/// A view's layer traits: which record each layer id reads (several ids may share one record,
/// as a layer of an external reference shares the record of the drawing's layer that stands for
/// it), the records it owns, and the ids of the layers "0" of the drawing and of its external
/// references.
struct PVGRAPHICS_EXPORT PvGsViewLayerInfo
{
    PvGsViewLayerInfo() = default;
    ~PvGsViewLayerInfo();
    PvGsViewLayerInfo(const PvGsViewLayerInfo &) = delete;
    PvGsViewLayerInfo &operator=(const PvGsViewLayerInfo &) = delete;

    /// Deletes the owned records and empties layerTraits and ownedTraits; layerZeroIds stays.
    void clearLayerTraits();

    std::map<KtDbObjectId, PvGiLayerTraitsData *> layerTraits; ///< not owning
    std::vector<PvGiLayerTraitsData *> ownedTraits;            ///< owned
    std::map<KtDbObjectId, int> layerZeroIds;                  ///< values always 0
    bool needRebuild = false; ///< set by rebuildLayerInfo, cleared by initLayerInfo
};
