#pragma once

// The elements, caps and fill of a multiline.

#include "KtDbObject.h"

/// The elements, caps and fill of a multiline.
class PVDATABASE_EXPORT KtDbMlineStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbMlineStyle)
};
