#pragma once

// Hyperlinks of entities: values kept in the entity's extended data under "PE_URL", and the
// protocol extension that reads and writes them.

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbField;
class KtDbObject;
struct resbuf;

/// One hyperlink: a target (its name), a description and a location inside the target.
class PVDATABASE_EXPORT KtDbHyperlink
{
public:
    virtual ~KtDbHyperlink();

    virtual const wchar_t *name() const = 0;
    virtual void setName(const wchar_t *name) = 0;
    virtual const wchar_t *description() const = 0;
    virtual void setDescription(const wchar_t *description) = 0;
    virtual const wchar_t *subLocation() const = 0;
    virtual void setSubLocation(const wchar_t *subLocation) = 0;
    /// The description, else the name and " - " and the sub-location, else the name.
    virtual const wchar_t *getDisplayString() const = 0;
    virtual bool isOutermostContainer() const = 0;
    virtual int getNestedLevel() const = 0;
    virtual std::int32_t flags() const = 0;
    virtual void setFlags(std::int32_t flags) = 0;
};

/// The hyperlink value the collections keep. Texts answered stay valid while it is unchanged.
class PVDATABASE_EXPORT KtDbImpHyperlink : public KtDbHyperlink
{
public:
    const wchar_t *name() const override { return m_name.kwszPtr(); }

    void setName(const wchar_t *name) override { m_name = name ? name : L""; }

    const wchar_t *description() const override { return m_description.kwszPtr(); }

    void setDescription(const wchar_t *description) override
    {
        m_description = description ? description : L"";
    }

    const wchar_t *subLocation() const override { return m_subLocation.kwszPtr(); }

    void setSubLocation(const wchar_t *subLocation) override
    {
        m_subLocation = subLocation ? subLocation : L"";
    }

    const wchar_t *getDisplayString() const override;

    bool isOutermostContainer() const override { return false; }

    int getNestedLevel() const override { return 0; }

    std::int32_t flags() const override { return m_flags; }

    void setFlags(std::int32_t flags) override { m_flags = flags; }

private:
    KtString m_name;
    KtString m_description;
    KtString m_subLocation;
    std::int32_t m_flags = 0;
    mutable KtString m_display; ///< the text getDisplayString answered last
};

/// A new empty hyperlink on the heap; the caller deletes it.
PVDATABASE_EXPORT KtDbHyperlink *newKtDbHyperlink();

/// An ordered list of hyperlinks.
class PVDATABASE_EXPORT KtDbHyperlinkCollection
{
public:
    virtual ~KtDbHyperlinkCollection();

    virtual void addHead(const wchar_t *name, const wchar_t *description,
                         const wchar_t *subLocation) = 0;
    virtual void addTail(const wchar_t *name, const wchar_t *description,
                         const wchar_t *subLocation) = 0;
    /// Inserts at index when it is at most count; nothing otherwise.
    virtual void addAt(int index, const wchar_t *name, const wchar_t *description,
                       const wchar_t *subLocation) = 0;
    virtual void removeHead() = 0;
    virtual void removeTail() = 0;
    virtual void removeAt(int index) = 0;
    virtual int count() const = 0;
    /// The hyperlink at index; null out of range.
    virtual KtDbHyperlink *item(int index) const = 0;
};

class PVDATABASE_EXPORT KtDbImpHyperlinkCollection : public KtDbHyperlinkCollection
{
public:
    void addHead(const wchar_t *name, const wchar_t *description,
                 const wchar_t *subLocation) override;
    void addTail(const wchar_t *name, const wchar_t *description,
                 const wchar_t *subLocation) override;
    void addAt(int index, const wchar_t *name, const wchar_t *description,
               const wchar_t *subLocation) override;
    void removeHead() override;
    void removeTail() override;
    void removeAt(int index) override;

    int count() const override { return m_links.length(); }

    KtDbHyperlink *item(int index) const override;

private:
    mutable PvVector<KtDbImpHyperlink> m_links;
};

/// The hyperlink protocol of entities: ask an entity's class for it.
class PVDATABASE_EXPORT KtDbEntityHyperlinkPE : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbEntityHyperlinkPE)
public:
    ~KtDbEntityHyperlinkPE() override;

    /// A new collection (the caller deletes it) of the object's hyperlinks; with oneOnly at
    /// most the first. The object is open for read.
    virtual Tavo::ErrorStatus getHyperlinkCollection(KtDbObject *object,
                                                     KtDbHyperlinkCollection *&collection,
                                                     bool oneOnly = false,
                                                     bool ignoreNested = false) = 0;
    /// The hyperlinks of the objects that open for read, in array order; with oneOnly the walk
    /// stops after the first object that has any.
    virtual Tavo::ErrorStatus getHyperlinkCollection(const KtArray<KtDbObjectId> &ids,
                                                     KtDbHyperlinkCollection *&collection,
                                                     bool oneOnly = false,
                                                     bool ignoreNested = false) = 0;
    /// Replaces the object's hyperlinks (open for write); an empty collection removes them.
    virtual Tavo::ErrorStatus setHyperlinkCollection(KtDbObject *object,
                                                     KtDbHyperlinkCollection *collection) = 0;
    virtual Tavo::ErrorStatus getHyperlinkCount(KtDbObject *object, unsigned &count,
                                                bool ignoreNested = false) = 0;
    virtual Tavo::ErrorStatus getHyperlinkCount(const KtArray<KtDbObjectId> &ids, unsigned &count,
                                                bool ignoreNested = false) = 0;
    /// eBadDxfSequence, has false, when the object has no hyperlink data.
    virtual Tavo::ErrorStatus hasHyperlink(KtDbObject *object, bool &has,
                                           bool ignoreNested = false) = 0;
    /// The first object that opens and answers eOk gives the answer; eBadDxfSequence when none.
    virtual Tavo::ErrorStatus hasHyperlink(const KtArray<KtDbObjectId> &ids, bool &has,
                                           bool ignoreNested = false) = 0;

    /// Registers the runtime classes of the hyperlink protocol.
    static void rxInitExtensions();
    /// Attaches one implementation to the entity class, or detaches and deletes it.
    static void addExtensions();
    static void removeExtensions();
};

/// The implementation the library attaches; it holds no data.
class PVDATABASE_EXPORT KtDbImpEntityHyperlinkPE : public KtDbEntityHyperlinkPE
{
public:
    Tavo::ErrorStatus getHyperlinkCollection(KtDbObject *object,
                                             KtDbHyperlinkCollection *&collection, bool oneOnly,
                                             bool ignoreNested) override;
    Tavo::ErrorStatus getHyperlinkCollection(const KtArray<KtDbObjectId> &ids,
                                             KtDbHyperlinkCollection *&collection, bool oneOnly,
                                             bool ignoreNested) override;
    Tavo::ErrorStatus setHyperlinkCollection(KtDbObject *object,
                                             KtDbHyperlinkCollection *collection) override;
    Tavo::ErrorStatus getHyperlinkCount(KtDbObject *object, unsigned &count,
                                        bool ignoreNested) override;
    Tavo::ErrorStatus getHyperlinkCount(const KtArray<KtDbObjectId> &ids, unsigned &count,
                                        bool ignoreNested) override;
    Tavo::ErrorStatus hasHyperlink(KtDbObject *object, bool &has, bool ignoreNested) override;
    Tavo::ErrorStatus hasHyperlink(const KtArray<KtDbObjectId> &ids, bool &has,
                                   bool ignoreNested) override;
};

/// A part of a hyperlink below its target. Nothing implements it yet.
class PVDATABASE_EXPORT KtDbSubHyperlink : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtDbSubHyperlink)
public:
    ~KtDbSubHyperlink() override;

    virtual const wchar_t *name() const = 0;
    virtual void setName(const wchar_t *name) = 0;
    virtual int level() const = 0;
};

/// New copies of the name, description, sub-location and display string of the field's first
/// hyperlink, each only when asked, and its flags (the field open for read). eKeyNotFound when
/// it has none; eInetNotImplemented (outputs untouched) for a null field.
PVDATABASE_EXPORT Tavo::ErrorStatus ktdbGetHyperlink(const KtDbField *field, wchar_t **name,
                                                     wchar_t **description, wchar_t **subLocation,
                                                     wchar_t **displayString, long *flags);

/// The hyperlink groups of extended data.
namespace xdata {

/// The registered application of hyperlinks.
inline constexpr const wchar_t APPNAME[] = L"PE_URL";

/// Appends an item of code with a copy of text after tail and answers it; tail stays.
PVDATABASE_EXPORT resbuf *addString(resbuf *&tail, int code, const wchar_t *text);
/// Appends the eight groups of link after tail and moves tail to the last of them.
PVDATABASE_EXPORT void addNextUrl(resbuf *&tail, const KtDbHyperlink *link);
/// Reads one hyperlink at cursor and moves the cursor past it; false when none starts there
/// (a group that cannot start one also ends the walk: cursor null).
PVDATABASE_EXPORT bool readNextUrl(resbuf *&cursor, KtString &name, KtString &description,
                                   KtString &subLocation, std::int32_t &flags);
/// Adds the object's hyperlinks (at most one with oneOnly) to collection.
PVDATABASE_EXPORT void getHyperlinks(KtDbObject *object, KtDbHyperlinkCollection *collection,
                                     bool oneOnly);

} // namespace xdata
