#pragma once

// The binary data of a macro project kept with the drawing.

#include "KtDbObject.h"
#include "KtRxClass.h"
#include "PvVector.h"

/// The bytes of an embedded macro project, kept opaque so that they survive loading and saving.
class PVDATABASE_EXPORT KtDbVbaProject : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbVbaProject)
public:
    KtDbVbaProject() = default;
    ~KtDbVbaProject() override = default;

    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// bytes becomes a copy of the project bytes.
    void getVbaProject(PvVector<unsigned char> &bytes) const;
    /// The project bytes become a copy of bytes; the object must be open for write.
    void setVbaProject(const PvVector<unsigned char> &bytes);

    /// The byte count, then the bytes unless a 2004 or later file keeps them in their own
    /// section. eOk.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// After R14 only: the common groups, 90 the byte count, the bytes as 310 chunks of 127.
    /// eOk.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// The bytes of every 310 group after the subclass marker, in order. The failure of the
    /// common groups, else eOk.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;

private:
    PvVector<unsigned char> m_project;
};
