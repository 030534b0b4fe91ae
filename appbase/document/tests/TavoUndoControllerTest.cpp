#include "TavoUndoController.h"

#include <gtest/gtest.h>
