#pragma once

// Not public: the progress report of long work on large pictures.

#include "KtDbImagePath.h"
#include "PvDatabaseExport.h"

class RasterImageDefImp;

namespace Fyil {
class Image;
} // namespace Fyil

/// Reports progress through the working progress meter while a large picture is worked on:
/// made with a definition before the work, it puts the large-picture callback in place of the
/// imaging services' handler and the picture's load handler, and puts the old ones back when it
/// goes.
class PVDATABASE_EXPORT KtDbImageAutoProgress
{
public:
    /// Pictures of at least this many pixels report progress.
    static constexpr double kLargePicturePixels = 500000.0;

    /// Installs the callback when the definition's picture is large.
    explicit KtDbImageAutoProgress(RasterImageDefImp *def);
    ~KtDbImageAutoProgress();
    KtDbImageAutoProgress(const KtDbImageAutoProgress &) = delete;
    KtDbImageAutoProgress &operator=(const KtDbImageAutoProgress &) = delete;

    /// Installs the callback whatever the size; nothing when it is installed already.
    void save();
    /// Puts the kept handlers back; nothing when the callback is not installed.
    void restore();

    bool isActive() const { return m_active; }

    /// The callback: -1 resets the step counter; a new highest step sets the meter's limit and
    /// starts it, a lower one sets its position to 100 - p, 0 stops it. Always 0.
    static unsigned callbackBigRasterImageProgress(int p);

private:
    static unsigned int servicesCallback(int p);

    RasterImageDefImp *m_def = nullptr;
    Fyil::Image *m_picture = nullptr;
    KtDbImagingServices::ProgressHandler m_previousServices = nullptr;
    unsigned (*m_previousPicture)(int) = nullptr;
    bool m_active = false;
};
