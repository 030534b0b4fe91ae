// Printing a prompt on the command line of the active document: ktedPrompt of the flat
// function interface.
#pragma once

#include "KtEdFlatFunctions.h"
