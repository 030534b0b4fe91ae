// The display, edge and face settings of a visual style.
#pragma once

#include "KtRxObject.h"
#include "PvDatabaseExport.h"

/// The display settings of a visual style.
class PVDATABASE_EXPORT KtGiDisplayStyle : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiDisplayStyle)
public:
    ~KtGiDisplayStyle() override;
};

/// The edge settings of a visual style.
class PVDATABASE_EXPORT KtGiEdgeStyle : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiEdgeStyle)
public:
    /// Which edges are drawn; the values 0 to 2 are used, stored unchecked.
    enum EdgeModel : int {};

    ~KtGiEdgeStyle() override;

    void setEdgeModel(EdgeModel model) { m_edgeModel = model; }

    EdgeModel edgeModel() const { return m_edgeModel; }

private:
    EdgeModel m_edgeModel = static_cast<EdgeModel>(1);
};

/// The face settings of a visual style.
class PVDATABASE_EXPORT KtGiFaceStyle : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiFaceStyle)
public:
    /// How faces are lit; the values 0 (faces not shown) to 3 are used, stored unchecked.
    enum LightingModel : int {};

    ~KtGiFaceStyle() override;

    void setLightingModel(LightingModel model) { m_lightingModel = model; }

    LightingModel lightingModel() const { return m_lightingModel; }

private:
    LightingModel m_lightingModel = static_cast<LightingModel>(2);
};
