// What the program installs into the libraries at start-up: the services that only the program
// can give, which the libraries ask through hooks.
#pragma once

#include <cstdint>
#include <vector>

class KtDbDatabase;
class QImage;

namespace PVUI {

/// Installs every hook of the program; start-up calls it once the graphics system runs.
void pvInstallProgramHooks();
/// Takes them out again; shut-down calls it before the graphics system stops.
void pvUninstallProgramHooks();

/// The save's thumbnail writer: stores the picture of the current drawing view in db when that
/// view shows db; nothing for another database or a view without a picture.
void pvStoreViewThumbnail(KtDbDatabase *db, bool activeView);
/// picture as the device-independent bitmap a drawing's preview holds: the 40-byte header
/// followed by bottom-up rows of 24-bit pixels, scaled to fit 256 by 256 pixels. Empty for a
/// null picture.
std::vector<std::uint8_t> pvThumbnailBitmap(const QImage &picture);

} // namespace PVUI
