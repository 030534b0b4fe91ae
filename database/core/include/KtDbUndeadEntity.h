#pragma once

// The placeholder for an entity whose class is recorded but not loaded.

#include "KtDbProxyEntity.h"

#include <vector>

class KtDbProxyInfo;

/// The placeholder for an entity whose class is recorded but not loaded: it files the entity's
/// data unchanged, draws its recorded graphics and turns back into an entity of its class when
/// that class is loaded. Filed under class number 498 unless its data goes out unchanged.
class PVDATABASE_EXPORT KtDbUndeadEntity : public KtDbProxyEntity
{
    KTRX_DECLARE_CLASS(KtDbUndeadEntity)
public:
    KtDbUndeadEntity();
    ~KtDbUndeadEntity() override;

    /// Plays the recorded graphics through the installed metafile player; true without one.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    /// eNotImplementedYet, nothing written, for R12 and older targets.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    /// The DXF, class and application names of the original class.
    void list() const override;
    /// eNotAllowedForThisProxy (303) without the transform bit in proxyFlags,
    /// eCannotScaleNonUniformly (136), eNotInDatabase (137), or the extension dictionary's open
    /// error.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// The simple entities the recorded graphics make, through the installed explode drawer;
    /// eNotImplementedYet without one.
    Tavo::ErrorStatus explode(KtArray<KtRxObject *> &entitySet) const override;

    int proxyFlags() const override;
    const wchar_t *originalClassName() const override;
    const wchar_t *originalDxfName() const override;
    const wchar_t *applicationDescription() const override;
    /// The reference kinds as they were stored (0 to 3).
    Tavo::ErrorStatus getReferences(KtArray<KtDbObjectId> &ids, KtArray<int> &types) override;
    GraphicsMetafileType graphicsMetafileType() const override;

    /// The class number under which the entity goes to a DWG file of version.
    virtual unsigned short classId4DwgOut(KtDb::KtDbDwgVersion version) const;
    /// The proxy information's composeForLoad; eOk.
    virtual Tavo::ErrorStatus composeForLoad(KtDbObject *owner, int fileType,
                                             KtDb::KtDbDwgVersion version);

    KtDbProxyInfo &proxyInfo() { return *m_pInfo; }

    const KtDbProxyInfo &proxyInfo() const { return *m_pInfo; }

    /// The recorded graphics metafile. Kept here until the entity base files graphics.
    const std::vector<unsigned char> &graphicsData() const { return m_graphics; }

    void setGraphicsData(const std::vector<unsigned char> &bytes);

private:
    // The graphics and the proxy information through an in-memory copy of the entity.
    Tavo::ErrorStatus copyOut(KtDbDwgFiler *filer) const;
    Tavo::ErrorStatus copyIn(KtDbDwgFiler *filer);

    KtDbProxyInfo *m_pInfo;
    int m_metafileType = kNoMetafile;
    std::vector<unsigned char> m_graphics;
};
