#pragma once

// A face of a polyface mesh, given by up to four vertex numbers.

#include "KtDbVertex.h"

/// A face of a polyface mesh, given by up to four vertex numbers.
class PVDATABASE_EXPORT KtDbFaceRecord : public KtDbVertex
{
    KTRX_DECLARE_CLASS(KtDbFaceRecord)
};
