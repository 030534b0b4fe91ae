#pragma once

// Not public: turning placeholders into objects of their class and back.

#include "KtArray.h"
#include "KtDbFilerController.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "PvDwgProxyAuxFiler.h"
#include "PvFlatMemBuf.h"
#include "TavoErrorStatus.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class KtDbDatabase;
class KtDbEntity;
class KtDbObject;
class KtDbStub;
class KtGeMatrix3d;
class KtGiWorldDraw;
class KtRxClass;
class KtRxObject;

/// What placeholders need of the entity base and the graphics metafile, installed by those
/// modules. Until then an entity of another class is not transformed (eNotImplementedYet),
/// recorded graphics draw nothing, explode into nothing (eNotImplementedYet) and are kept as
/// they are when the placeholder is transformed.
struct PVDATABASE_EXPORT PvDbProxyGraphicsHooks
{
    Tavo::ErrorStatus (*transformEntity)(KtDbEntity *entity, const KtGeMatrix3d &xform) = nullptr;
    /// Plays a metafile; the player's result.
    bool (*play)(const unsigned char *bytes, std::size_t length, KtDbDatabase *db,
                 KtGiWorldDraw *worldDraw) = nullptr;
    Tavo::ErrorStatus (*explode)(const unsigned char *bytes, std::size_t length, KtDbDatabase *db,
                                 KtArray<KtRxObject *> &entities) = nullptr;
    /// Rewrites the metafile bytes of placeholder (which draws them) transformed, in the form of
    /// saveType.
    void (*transformGraphics)(KtDbEntity *placeholder, std::vector<unsigned char> &bytes,
                              const KtGeMatrix3d &xform, int saveType) = nullptr;
    /// Records an entity's graphics as a metafile of saveType.
    bool (*recordGraphics)(KtDbEntity *entity, int saveType,
                           std::vector<unsigned char> &bytes) = nullptr;

    static const PvDbProxyGraphicsHooks &current();
    /// Installs hooks (null takes them away); answers the former ones.
    static PvDbProxyGraphicsHooks install(const PvDbProxyGraphicsHooks *hooks);
};

class KtDbProxyClass;
class KtDbProxyInfo;

/// The proxy information of a placeholder (an undead entity or object); null for any other
/// object.
PVDATABASE_EXPORT KtDbProxyInfo *pvDbProxyInfoOf(KtDbObject *object);
PVDATABASE_EXPORT const KtDbProxyInfo *pvDbProxyInfoOf(const KtDbObject *object);
/// The record of the original class of a placeholder: the class record of the low 16 bits of
/// number in the object's database; null without database or record.
PVDATABASE_EXPORT const KtDbProxyClass *pvDbProxyRecordOf(const KtDbObject *placeholder,
                                                          unsigned int number);
/// The class number a placeholder is filed under in a DWG file of version: its original one
/// when the data goes out in its own form, else the placeholder's own (498 or 499).
PVDATABASE_EXPORT unsigned short pvDbPlaceholderClassNumber(const KtDbObject *placeholder,
                                                            const KtDbProxyInfo &info, int version);
/// The metafile form of a drawing version: 1 for 16, 2 for 19, 3 for 21, 4 for 23, 5 for 25, 6
/// for 27, 7 for 29, 8 for 31, else 0.
PVDATABASE_EXPORT int pvDbMetafileSaveType(int version);
/// A proxy entity's own transformBy, else the installed entity transform.
PVDATABASE_EXPORT Tavo::ErrorStatus pvDbTransformEntity(KtDbEntity *entity,
                                                        const KtGeMatrix3d &xform);

/// An object record (its handle and fields) written and read back in one DWG format, in
/// memory, through a proxy auxiliary filer with a controller of its own bound to the database.
/// From version 26 on the record takes the form of files of that format, texts in a string
/// stream joined to the data behind their length trailer; before, texts stay inline and the
/// handles apart.
class PVDATABASE_EXPORT PvDbConversionStream
{
public:
    PvDbConversionStream(KtDbDatabase *db, int version, int release);
    ~PvDbConversionStream();
    PvDbConversionStream(const PvDbConversionStream &) = delete;
    PvDbConversionStream &operator=(const PvDbConversionStream &) = delete;

    /// The object's record; the first error of the write.
    Tavo::ErrorStatus write(const KtDbObject *object);
    /// The record written last into object, filed as if its class number were classNumber
    /// (kKtDbNoClassId announces none); the first error of the read.
    Tavo::ErrorStatus read(KtDbObject *object, unsigned short classNumber);

private:
    KtDbDatabase *m_pDatabase;
    int m_version;
    int m_release;
    PvFlatMemBuf m_data;
    std::uint64_t m_dataBits = 0;
    KtDbFilerController m_controller;
    // Holds the handles (and, from version 26 on, the texts) between the write and the read.
    PvDwgProxyAuxFiler m_filer;
};

/// A new object of cls that can take placeholder's place: null when cls makes nothing, makes
/// no database object, makes a placeholder, or makes an entity for a placeholder that is none
/// (or the other way round). What was made and is not handed out is deleted.
PVDATABASE_EXPORT KtDbObject *pvDbCreateReplacement(KtRxClass *cls, const KtDbObject *placeholder);
/// Ends a conversion whose record did not parse: the placeholder gets its identity back from
/// created (when it handed it over), created is deleted, the audit of controller (may be null)
/// hears of it, and the placeholder's id is permanently erased. eObjectToBeDeleted.
PVDATABASE_EXPORT Tavo::ErrorStatus pvDbDropUnconverted(KtDbObject *placeholder,
                                                        KtDbObject *created, KtDbObjectId id,
                                                        const KtRxClass *cls,
                                                        KtDbFilerController *controller);

/// Completes an entity that has taken placeholder's place: a transformation the placeholder
/// remembers is replayed on it, and it keeps the placeholder's graphics metafile. Nothing for
/// an object that is no entity.
PVDATABASE_EXPORT void pvDbFinishConvertedEntity(const KtDbObject *placeholder,
                                                 KtDbObject *created);

/// Replaces placeholder (open for write, with id) by a new object of cls that reads the
/// placeholder's record in the given format: the placeholder hands its identity over first.
/// eOk when nothing was to be done or it worked (the new object stands at the id, open for
/// write; the caller closes it and deletes the placeholder). eObjectToBeDeleted when the record
/// did not parse: the placeholder keeps its id, which is then permanently erased.
PVDATABASE_EXPORT Tavo::ErrorStatus pvDbConvertPlaceholder(KtDbObject *placeholder, KtRxClass *cls,
                                                           int version, int release,
                                                           KtDbFilerController *controller);

/// Brings the placeholder at id (in memory, an undead object or entity) back as an object of
/// its class. eCannotBeResurrected for data newer than the 2013 format, a class without
/// runtime class or one whose filing is not built yet; the record write's error; eOutOfMemory when no object is made; eOk
/// otherwise, also when the record did not parse (the placeholder then stays).
PVDATABASE_EXPORT Tavo::ErrorStatus pvDbResurrectPlaceholder(const KtDbObjectId &id);

/// Turns the live object at id into a placeholder of the class record classId when the class
/// is gone, keeping graphics (null for none) as its recorded graphics. eOk also when nothing
/// changed; the open, write or read error otherwise.
PVDATABASE_EXPORT Tavo::ErrorStatus pvDbDoomObject(const KtDbObjectId &id,
                                                   const std::vector<unsigned char> *graphics);

/// The sub-entities of one owner that its chain leaves out: placeholders of attributes and
/// vertices, in handle order, and the sequence end of an owner that is itself a placeholder.
struct PvDbKeptSubEntities
{
    std::vector<KtDbObjectId> members;
    KtDbObjectId seqEnd;
};

/// Walks the objects of db in memory for the kept sub-entities of each entity that owns some,
/// by the owner's stub. dxfBornOnly keeps to placeholders of DXF groups (and their owners'
/// sequence ends): those read from a DWG file stand in their owners' chains already.
PVDATABASE_EXPORT std::map<KtDbStub *, PvDbKeptSubEntities>
pvDbFindKeptSubEntities(KtDbDatabase *db, bool dxfBornOnly);
