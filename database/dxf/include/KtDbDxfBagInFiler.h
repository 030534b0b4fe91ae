#pragma once

// The filer that hands out the items of a resbuf chain as the groups of an object.

#include "KtDbDxfBagBaseFiler.h"
#include "KtDbHandle.h"
#include "TavoResBuf.h"

/// Reads a chain the caller keeps. Entity names of the id groups come back as object ids (the
/// null id when their check word is wrong); a text or chunk handed out stays valid until the
/// next read. Writes answer eFilerError.
class PVDATABASE_EXPORT KtDbDxfBagInFiler : public KtDbDxfBagBaseFiler
{
public:
    KTRX_DECLARE_CLASS(KtDbDxfBagInFiler)

    KtDbDxfBagInFiler();
    /// Reads chain, which stays the caller's and must outlive the filer.
    KtDbDxfBagInFiler(resbuf *chain, KtDbDatabase *db);
    ~KtDbDxfBagInFiler() override;

    /// Back to the head with status and flags cleared; answers eNotImplementedYet.
    Tavo::ErrorStatus rewindFiler() override;
    /// The next group into rb (may be null). The recorded status when one is set; eEndOfFile
    /// past the end, and at a class boundary while halting. rb gets the code -9999 on failure.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override;
    /// The group read last comes again; the recorded status when one is set.
    Tavo::ErrorStatus pushBackItem() override;
    bool atEOF() override;
    /// The group read last is the subclass marker of name; halting readers then read on.
    bool atSubclassData(const wchar_t *className) override;
    /// The next groups are extended data (-3 passed, then 1001).
    bool atExtendedData() override;
    bool atEndOfObject() override;
    void haltAtClassBoundries(bool halt) override;
    /// Consumes a next group 101.
    bool atEmbeddedObjectStart() override;
    /// The last group 38 of the object (the last found by any call; 0.0 before).
    double elevation() const override;
    /// The last group 39 of the object, as elevation.
    double thickness() const override;
    bool isModifyingExistingObject() const override;
    virtual void setModifyingExistingObject(bool modifying);
    /// The last group 5 of the object as a handle.
    virtual KtDbHandle handle() const;
    /// The first group of code after the reading position and before the next group 0, 1001
    /// or -3, copied deeply into rb (whose old value is not released); the position stays.
    virtual bool searchRbItem(short code, resbuf &rb);

    /// A deep copy of from into to, next pointer included; an entity name becomes the id it
    /// names (the null id for a wrong check word). True.
    bool copyResBuf(const resbuf &from, resbuf &to) const;

private:
    // The group at the reading position into the current item; false at the end.
    bool nextItem();
    // The last value of code in the object's groups, kept in found when there is one.
    void scanObject(short code, resbuf &found) const;
    // At the end of the chain with no status set: the end is recorded.
    void markEnd();

    resbuf *m_pObjectStart = nullptr;
    resbuf m_item{};
    mutable double m_elevation = 0.0;
    mutable double m_thickness = 0.0;
    mutable KtDbHandle m_handle;
    bool m_halt = false;
    bool m_modifying = false;
};
