#pragma once

// Not public: the drawing file handle.

#include "KtDwgFileHandle.h"

/// Owns the file name, the stream, the loader and the writer; destroys them name first, stream
/// last.
class PVDATABASE_EXPORT KtDwgFileHandleImp : public KtDwgFileHandle
{
public:
    KtDwgFileHandleImp() = default;
    ~KtDwgFileHandleImp() override;

    Tavo::ErrorStatus prepareDwgReading(const wchar_t *fileName, int shareMode,
                                        bool convertCodePage, const wchar_t *password) override;
    Tavo::ErrorStatus prepareDwgWriting(const wchar_t *fileName, int version,
                                        int maintenanceRelease) override;
    bool isReadyToRead() const override;
    KtDbFilerController *controller() override;
    const KtDbFilerController *controller() const override;
    KtDbFilerController *fileWriter() override;
    const KtDbFilerController *fileWriter() const override;
    Tavo::ErrorStatus getDwgVersion(int &version, int &maintenanceRelease) const override;
    const wchar_t *getFileName() const override;
    const wchar_t *getComment() const override;
    bool isWriteable() const override;
    KtDbDatabase *getDatabase() const override;

private:
    wchar_t *m_pFileName = nullptr;
    KtDbFilerController *m_pController = nullptr;
    KtDbFilerController *m_pWriter = nullptr;
    bool m_writeable = false;
};
