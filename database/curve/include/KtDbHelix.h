#pragma once

// A spline generated from the parameters of a helix.

#include "KtDbSpline.h"
