#pragma once

// The placeholder for an object whose class is recorded but not loaded.

#include "KtDbProxyObject.h"

class KtDbProxyInfo;

/// The placeholder for an object whose class is recorded but not loaded: it files the object's
/// data unchanged and turns back into an object of its class when that class is loaded. Filed
/// under class number 499 unless its data goes out unchanged.
class PVDATABASE_EXPORT KtDbUndeadObject : public KtDbProxyObject
{
    KTRX_DECLARE_CLASS(KtDbUndeadObject)
public:
    KtDbUndeadObject();
    ~KtDbUndeadObject() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// From a file, the conversion's eObjectToBeDeleted when the data did not parse.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// 0: duplicates are kept.
    KtDb::DuplicateRecordCloning mergeStyle() const override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    int proxyFlags() const override;
    const wchar_t *originalClassName() const override;
    const wchar_t *originalDxfName() const override;
    const wchar_t *applicationDescription() const override;
    /// The kinds as DXF group codes: 330, 340, 350, 360 (0 for anything else).
    Tavo::ErrorStatus getReferences(KtArray<KtDbObjectId> &ids, KtArray<int> &types) override;

    /// The class number under which the object goes to a DWG file of version.
    virtual unsigned short classId4DwgOut(KtDb::KtDbDwgVersion version) const;
    /// The proxy information's composeForLoad; eOk.
    virtual Tavo::ErrorStatus composeForLoad(KtDbObject *owner, int fileType,
                                             KtDb::KtDbDwgVersion version);

    KtDbProxyInfo &proxyInfo() { return *m_pInfo; }

    const KtDbProxyInfo &proxyInfo() const { return *m_pInfo; }

private:
    KtDbProxyInfo *m_pInfo;
};
