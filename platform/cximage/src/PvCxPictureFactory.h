#pragma once

// The factory of the outside image library's stand-in, handed out by "getRasterImageFactory".

#include "FyilImage.h"

class PvCxPictureFactory : public PvRasterImageFactory
{
public:
    Fyil::Image *CreateImage(unsigned int type) override;
    /// Null when the bytes hold no picture the drivers read.
    Fyil::Image *CreateImage(unsigned char *data, long size, int type) override;
    void DestoryImage(Fyil::Image *&image) override;
    void setCtxRootKey(const wchar_t *rootKey) override;

private:
    FyString m_rootKey;
};
