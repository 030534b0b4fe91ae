// The ribbon widget library: include this for all of its classes.
#pragma once

#include "WdRcCustomStyle.h"
#include "WdRcOfficePopupMenu.h"
#include "WdRcRibbonGallery.h"
#include "WdRcRibbonGalleryGroup.h"
#include "WdRcRibbonGalleryItem.h"
#include "WdRcRibbonToolGalleryItem.h"
#include "WdRcRibbonToolGroup.h"
#include "WdRcRibbonToolPage.h"
