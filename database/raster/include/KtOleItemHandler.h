#pragma once

// The item handlers of OLE frames: the header fields of an embedded object and its
// compound-document bytes, filed through a byte stream.

#include "KtGiSelfGdiDrawable.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"

#include <cstdint>

class PvStreamBuf;

/// The item of an OLE frame: files a fixed header of item fields followed by the object's
/// compound-document bytes, and answers questions about the item.
class PVDATABASE_EXPORT KtOleItemHandler : public KtGiSelfGdiDrawable
{
public:
    /// The values of OLE's DVASPECT.
    enum DvAspect { kContent = 1, kThumbnail = 2, kIcon = 4, kDocPrint = 8 };

    ~KtOleItemHandler() override;

    /// Reads the header fields and hands the data that follows to setCompoundDocument; its
    /// result.
    virtual Tavo::ErrorStatus load(PvStreamBuf *stream) = 0;
    /// Writes the header fields, the data size and the data.
    virtual Tavo::ErrorStatus save(PvStreamBuf *stream) const = 0;
    /// The number of compound-document bytes save writes.
    virtual std::uint32_t getCompoundDocumentDataSize() const = 0;
    /// Writes the compound-document bytes to stream.
    virtual Tavo::ErrorStatus getCompoundDocument(PvStreamBuf *stream) const = 0;
    /// Takes size compound-document bytes from stream.
    virtual Tavo::ErrorStatus setCompoundDocument(std::uint32_t size, PvStreamBuf *stream) = 0;
    /// 0 unknown, 1 link, 2 embedded, 3 static.
    virtual int type() const = 0;
    virtual DvAspect drawAspect() const = 0;
    virtual KtString linkName() const = 0;
    virtual KtString linkPath() const = 0;
    /// The application name of the object.
    virtual KtString userType() const = 0;
    virtual void setDrawAspect(DvAspect aspect) = 0;
};

/// The header fields every handler keeps: OLE version 256, item id 1, advise type 1, no moniker,
/// draw aspect 4 (icon) at first.
class PVDATABASE_EXPORT KtOleItemHandlerBase : public KtOleItemHandler
{
public:
    KtOleItemHandlerBase() = default;
    ~KtOleItemHandlerBase() override;

    /// Nothing is painted: this platform has no OLE.
    void draw(KtGiCommonDraw *draw, void *deviceContext, int x, int y, int width,
              int height) const override;
    /// OLE version (4 bytes), item id (4), advise type (4), moniker flag (2), draw aspect (4)
    /// and the data size S (4), little-endian, then setCompoundDocument(S, stream).
    Tavo::ErrorStatus load(PvStreamBuf *stream) override;
    /// The same fields, S = getCompoundDocumentDataSize(), then getCompoundDocument(stream).
    Tavo::ErrorStatus save(PvStreamBuf *stream) const override;

    int type() const override { return 0; }

    DvAspect drawAspect() const override { return m_drawAspect; }

    KtString linkName() const override { return KtString(); }

    KtString linkPath() const override { return KtString(); }

    KtString userType() const override { return KtString(); }

    void setDrawAspect(DvAspect aspect) override { m_drawAspect = aspect; }

    std::uint32_t itemId() const { return m_itemId; }

    void setItemId(std::uint32_t id) { m_itemId = id; }

    DvAspect adviseType() const { return m_adviseType; }

    void setAdviseType(DvAspect type) { m_adviseType = type; }

    bool monikerAssigned() const { return m_monikerAssigned != 0; }

    void setMonikerAssigned(bool assigned) { m_monikerAssigned = assigned ? 1 : 0; }

    std::uint32_t oleVersion() const { return m_oleVersion; }

    void setOleVersion(std::uint32_t version) { m_oleVersion = version; }

private:
    std::int16_t m_monikerAssigned = 0;
    std::uint32_t m_oleVersion = 0x100;
    std::uint32_t m_itemId = 1;
    DvAspect m_adviseType = kContent;
    DvAspect m_drawAspect = kIcon;
};

/// The handler every frame creates. It keeps the object's compound-document bytes and writes
/// them back, so that an embedded object survives a load and a save.
class PVDATABASE_EXPORT KtOleItemHandlerImp : public KtOleItemHandlerBase
{
public:
    KtOleItemHandlerImp() = default;
    ~KtOleItemHandlerImp() override;

    std::uint32_t getCompoundDocumentDataSize() const override;
    Tavo::ErrorStatus getCompoundDocument(PvStreamBuf *stream) const override;
    /// eInvalidInput, nothing kept, when the stream has fewer than size bytes left.
    Tavo::ErrorStatus setCompoundDocument(std::uint32_t size, PvStreamBuf *stream) override;

private:
    PvVector<unsigned char> m_data;
};

/// A handler that keeps the compound-document bytes in memory.
class PVDATABASE_EXPORT KtOleItemSimplestHandler : public KtOleItemHandlerBase
{
public:
    KtOleItemSimplestHandler() = default;
    ~KtOleItemSimplestHandler() override;

    std::uint32_t getCompoundDocumentDataSize() const override;
    Tavo::ErrorStatus getCompoundDocument(PvStreamBuf *stream) const override;
    /// eInvalidInput, nothing kept, when the stream has fewer than size bytes left.
    Tavo::ErrorStatus setCompoundDocument(std::uint32_t size, PvStreamBuf *stream) override;

private:
    PvVector<unsigned char> m_data;
};
