// A stage of the geometry conveyor: fed by the outputs of other nodes, feeding a destination.
#pragma once

#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtGiConveyorGeometry;
class KtGiConveyorOutput;

/// The side of a node that sources attach to.
class PVDATABASE_EXPORT KtGiConveyorInput
{
public:
    virtual ~KtGiConveyorInput();

    /// Feeds output's geometry into the node.
    virtual void addSourceNode(KtGiConveyorOutput &output) = 0;
    /// Detaches output, when it feeds the node, and sends it to the void.
    virtual void removeSourceNode(KtGiConveyorOutput &output) = 0;
};

/// The side of a node that names where its geometry goes.
class PVDATABASE_EXPORT KtGiConveyorOutput
{
public:
    virtual ~KtGiConveyorOutput();

    virtual void setDestGeometry(KtGiConveyorGeometry &geometry) = 0;
    virtual KtGiConveyorGeometry &destGeometry() const = 0;
};

class PVDATABASE_EXPORT KtGiConveyorNode : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiConveyorNode)
public:
    ~KtGiConveyorNode() override;

    virtual KtGiConveyorInput &input() = 0;
    virtual KtGiConveyorOutput &output() = 0;
};
