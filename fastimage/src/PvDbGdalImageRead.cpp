#include "PvDbGdalImage.h"
