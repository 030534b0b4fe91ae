#pragma once

// A named colour kept as an object of a drawing's colour dictionary.

#include "KtCmColor.h"
#include "KtCmEntityColor.h"
#include "KtDbObject.h"

/// One named colour of the colour dictionary ("ACAD_COLOR"), which entities refer to by id. A
/// new object holds ByLayer without names.
class PVDATABASE_EXPORT KtDbColor : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbColor)
public:
    KtDbColor();
    ~KtDbColor() override;

    /// The stored colour; the object must be open for read.
    void getColor(KtCmColor &color) const;
    /// Stores color and its word as the entity colour; the object must be open for write. The
    /// result of taking the word (eOk for every valid one).
    Tavo::ErrorStatus setColor(const KtCmColor &color);
    /// The word of the stored colour.
    const KtCmEntityColor &entityColor() const;

    /// The object base fields, then the colour. The first failure.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The subclass marker, then from the 2004 format on the groups 62, 420 and 430. An object
    /// whose subclass section is missing keeps its colour; an empty section reads as ByLayer.
    /// The filer's status.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// With duplicate-record cloning 1, an entry of the same name in the destination colour
    /// dictionary stands for the clone; otherwise the object is copied without following its
    /// references. eInvalidOwnerObject for a missing or unusable owner.
    Tavo::ErrorStatus wblockClone(KtRxObject *owner, KtDbObject *&clonedObject,
                                  KtDbIdMapping &idMap, bool isPrimary = true) const override;
    /// For the 2000 format and older, the "ACAD" extended data starts with the run 1000
    /// "DBColXD", 1070 nearest colour index, 1071 colour word, 1000 dictionary key, replacing a
    /// run left by an earlier save.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

private:
    KtCmColor m_color;
    KtCmEntityColor m_entityColor;
};
