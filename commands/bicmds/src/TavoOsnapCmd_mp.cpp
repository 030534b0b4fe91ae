#include "TavoOsnapCmd_mp.h"
