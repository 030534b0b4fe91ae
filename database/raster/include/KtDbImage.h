#pragma once

// The base of entities that show a picture and hand out its pixels by scan lines.

#include "KtDbEntity.h"

class KtGiRequestScanLines;
class KtGiSentScanLines;

/// The base of entities that show a picture: the two scan-line operations every image-like
/// entity answers. Holds nothing itself.
class PVDATABASE_EXPORT KtDbImage : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbImage)
public:
    ~KtDbImage() override;

    /// The pixels a display asks for; the caller frees the reply with freeScanLines.
    virtual KtGiSentScanLines *getScanLines(const KtGiRequestScanLines &request) const = 0;
    /// Frees a reply of getScanLines.
    virtual bool freeScanLines(KtGiSentScanLines *sent) const = 0;

protected:
    explicit KtDbImage(KtDbSystemInternals *internals);
};
