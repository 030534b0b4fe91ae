#pragma once

// The cipher library: the cipher of password-protected drawings and its registration.

#include "PvRc4Crypt.h"
