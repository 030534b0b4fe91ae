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
    ~KtGiEdgeStyle() override;
};

/// The face settings of a visual style.
class PVDATABASE_EXPORT KtGiFaceStyle : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiFaceStyle)
public:
    ~KtGiFaceStyle() override;
};
