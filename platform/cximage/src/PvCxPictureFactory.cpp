// The stand-in's factory: every picture it makes is a GDAL-decoded picture.

#include "PvCxPictureFactory.h"

#include "PvCxPicture.h"

Fyil::Image *PvCxPictureFactory::CreateImage(unsigned int)
{
    return new PvCxPicture;
}

Fyil::Image *PvCxPictureFactory::CreateImage(unsigned char *data, long size, int)
{
    auto *image = new PvCxPicture;
    if (image->loadMemory(data, size) != 0) {
        delete image;
        return nullptr;
    }
    return image;
}

void PvCxPictureFactory::DestoryImage(Fyil::Image *&image)
{
    delete image;
    image = nullptr;
}

void PvCxPictureFactory::setCtxRootKey(const wchar_t *rootKey)
{
    m_rootKey = rootKey ? rootKey : L"";
}
