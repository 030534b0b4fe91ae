#include <gtest/gtest.h>

#include "DrawingView.h"

TEST(PvDrawingViewTest, Placeholder) {}
