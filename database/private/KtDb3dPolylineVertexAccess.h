#pragma once

// Not public: a 3D polyline's vertex under a chain iterator, for the code that walks the chain.

#include "KtDb3dPolylineVertex.h"
#include "KtDb3dPolylineVertexImp.h"
#include "KtDbChainVertexAccess.h"

/// The 3D polyline's vertex under a chain iterator; get() is null when the entry is no 3D
/// polyline vertex or cannot be opened.
using KtDb3dPolylineVertexAccess =
        KtDbChainVertexAccess<KtDb3dPolylineVertex, KtDb3dPolylineVertexImp>;
