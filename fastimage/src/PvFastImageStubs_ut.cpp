/*
 * Defines the progress handler pointer shared by all images, initially null.
 */
#include "PvDbGdalImage.h"

Fyil::Image::ProgressHandler PvDbGdalImage::m_pProgressHandler = nullptr;
