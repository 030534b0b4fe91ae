// The image behind a bitmap of CreateDIBSection.
#pragma once

#include "PvQtBaseExport.h"
#include "PvWin32Types.h"

class QImage;

/// The image of a live bitmap that CreateDIBSection made, or null for any other handle. The
/// image stays owned by the bitmap and lives until DeleteObject frees it.
PVQTBASE_EXPORT QImage *pvDibSectionImage(HBITMAP bitmap);
