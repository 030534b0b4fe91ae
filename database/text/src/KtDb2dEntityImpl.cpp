// The planar part of text and shapes.

#include "KtDb2dEntityImpl.h"

KtDb2dEntityImpl::~KtDb2dEntityImpl() = default;
