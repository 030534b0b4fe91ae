#pragma once

// Not public: the DXF input filer, which turns the stream's groups into resbufs for the objects
// that read themselves, keeps the properties common to all entities aside, and turns handles
// in reference groups into object ids.

#include "KtCmColor.h"
#include "KtCmTransparency.h"
#include "KtDbDxfFiler.h"
#include "KtDbHandle.h"
#include "KtDbObjectId.h"
#include "KtString.h"
#include "TavoResBuf.h"

#include <cstdint>
#include <cwchar>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class KtDbDxfInController;
class KtRxClass;
class KtDbDxfInputStreamImp;

/// One per file, made by the input controller over its stream. Statuses are sticky: after the
/// first error other than eEndOfFile every read answers it with group code -9999 until
/// resetFilerStatus. eEndOfFile marks a class boundary in halt mode and reads back as eOk.
class PVDATABASE_EXPORT KtDbDxfInFiler : public KtDbDxfFiler
{
public:
    enum Flags : unsigned {
        kPendingConversion = 1u << 0, ///< unused: a point read that overshoots rewinds the stream
        kTransparencyGiven = 1u << 1,
        kPushBack = 1u << 2,
        kCapture = 1u << 3,    ///< entity properties are taken out of the groups
        kHalt = 1u << 4,       ///< reading stops at class boundaries
        kQueue = 1u << 5,      ///< groups read are kept in the queue
        kColorGiven = 1u << 6, ///< a group 420 or 430 set the cached colour
        kNoMarkers = 1u << 7,  ///< the queued record holds no subclass marker
        kStreamed = 1u << 8,   ///< with kNoMarkers: the record is read from the stream
    };

    /// The stream, controller and database stay the caller's.
    KtDbDxfInFiler(KtDbDxfInputStreamImp *stream, KtDbDxfInController *controller,
                   KtDbDatabase *database);
    ~KtDbDxfInFiler() override;

    /// Clears the entity property cache and the status; the queue and push-back stay.
    Tavo::ErrorStatus rewindFiler() override;
    Tavo::ErrorStatus filerStatus() const override;
    void resetFilerStatus() override;
    Tavo::ErrorStatus setVAError(Tavo::ErrorStatus status, const wchar_t *format,
                                 va_list args) override;
    const wchar_t *errorMessage() const override;

    int filerType() const override { return 0; }

    KtDbDatabase *database() const override { return m_database; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override;
    /// The next group; rb shares the filer's text and bytes until the next read.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override;

    /// Every write answers eFilerError.
    Tavo::ErrorStatus writeObjectId(short, const KtDbObjectId &) override;
    Tavo::ErrorStatus writeInt8(short, char) override;
    Tavo::ErrorStatus writeString(short, const wchar_t *) override;
    Tavo::ErrorStatus writeString(short, const KtString &) override;
    Tavo::ErrorStatus writeBChunk(short, const hqs_binary &) override;
    Tavo::ErrorStatus writeKtDbHandle(short, const KtDbHandle &) override;
    Tavo::ErrorStatus writeInt64(short, long long) override;
    Tavo::ErrorStatus writeInt32(short, int) override;
    Tavo::ErrorStatus writeInt16(short, short) override;
    Tavo::ErrorStatus writeUInt64(short, unsigned long long) override;
    Tavo::ErrorStatus writeUInt32(short, unsigned int) override;
    Tavo::ErrorStatus writeUInt16(short, unsigned short) override;
    Tavo::ErrorStatus writeUInt8(short, unsigned char) override;
    Tavo::ErrorStatus writeBoolean(short, bool) override;
    Tavo::ErrorStatus writeInt(short, int) override;
    Tavo::ErrorStatus writeBool(short, bool) override;
    Tavo::ErrorStatus writeDouble(short, double, int) override;
    Tavo::ErrorStatus writePoint2d(short, const KtGePoint2d &, int) override;
    Tavo::ErrorStatus writePoint3d(short, const KtGePoint3d &, int) override;
    Tavo::ErrorStatus writeVector2d(short, const KtGeVector2d &, int) override;
    Tavo::ErrorStatus writeVector3d(short, const KtGeVector3d &, int) override;
    Tavo::ErrorStatus writeScale3d(short, const KtGeScale3d &, int) override;

    bool includesDefaultValues() const override { return false; }

    /// The current status when not eOk; eFilerError when a group is already pushed back.
    Tavo::ErrorStatus pushBackItem() override;
    bool atEOF() override;
    bool atSubclassData(const wchar_t *className) override;
    bool atExtendedData() override;
    bool atEndOfObject() override;
    void haltAtClassBoundries(bool halt) override;
    bool atEmbeddedObjectStart() override;

    double elevation() const override { return m_elevation; }

    double thickness() const override { return m_thickness; }

    /// Decodes the next group into the current group or a new queue node.
    virtual Tavo::ErrorStatus readOneItem();
    /// The first group of code ahead: from the queue, or read ahead in the stream up to a group
    /// 0 or a code of 999 or more, the read position kept. False when there is none.
    virtual bool parseStreamToResbuf(short code, resbuf &rb);

    /// Reads an entity's groups ahead up to the next group 0 (or extended data), taking the
    /// entity properties out; later reads serve the rest from the queue. The read's status.
    Tavo::ErrorStatus parseGroupsInAdvance();
    /// Before an object that reads its groups straight from the stream, not queued, reads
    /// them: notes whether the groups up to the next object hold a subclass marker. For one
    /// that holds none the subclass checks read its groups again from here, as for a queued
    /// record.
    void noteStreamedRecord();

    /// The end of the object noteStreamedRecord was asked before.
    void endStreamedRecord()
    {
        if (m_flags & kStreamed)
            m_flags &= ~(kNoMarkers | kStreamed);
    }

    /// The text of the last group 100 in the queue, cut to capacity characters with its
    /// terminator; false when the queue has none.
    bool getClassNameFromFetchedItems(wchar_t *buffer, int capacity) const;
    void freeResbufItemCache();

    short getCurrentGroupCode() const { return m_cur->restype; }

    /// Whether the point group served last had its z in the file: a point given by two values
    /// reads z 0 and answers false, so that a reader can tell it from an explicit z of 0.
    bool currentPointHasZ() const;

    /// filer when it is this class itself, not one derived from it, else null: the served reads
    /// below then answer exactly as the virtual ones, without their calls.
    static KtDbDxfInFiler *exactly(KtDbDxfFiler *filer)
    {
        return filer && typeid(*filer) == typeid(KtDbDxfInFiler)
                       ? static_cast<KtDbDxfInFiler *>(filer)
                       : nullptr;
    }

    /// readResBuf with a sticky status answered in place.
    Tavo::ErrorStatus readServed(resbuf *rb)
    {
        if (m_status != Tavo::eOk) {
            if (rb)
                rb->restype = RB_NO_CODE;
            return m_status;
        }
        return readPastStatus(rb);
    }

    /// rewindFiler, then the current group pushed back and read again, in place: the
    /// rewind leaves the status eOk, so the read always gives the current group.
    void rewindToCurrentServed(resbuf &rb)
    {
        clearCache();
        m_status = Tavo::eOk;
        m_flags &= ~kPushBack;
        rb.restype = m_cur->restype;
        rb.resval = m_cur->resval;
    }

    /// The id of a reference group this filer served, null for none. The filer made the entity
    /// name itself, so its check word holds and is not made again.
    static KtDbObjectId referenceServed(const resbuf &rb)
    {
        return KtDbObjectId(
                reinterpret_cast<KtDbStub *>(static_cast<std::intptr_t>(rb.resval.rlname[0])));
    }

    /// The version dwgVersion tells, in place.
    int versionServed() const { return m_version; }

    /// filerStatus in place.
    Tavo::ErrorStatus statusServed() const
    {
        return m_status == Tavo::eEndOfFile ? Tavo::eOk : m_status;
    }

    /// haltAtClassBoundries in place.
    void haltServed(bool halt)
    {
        if (halt)
            m_flags |= kHalt;
        else
            m_flags &= ~kHalt;
    }

    /// atExtendedData in place.
    bool atExtendedDataServed()
    {
        if (m_flags & kNoMarkers)
            passMissingMarkers();
        peekServed();
        if (m_cur->restype != 1001)
            return false;
        m_status = Tavo::eOk;
        return true;
    }

    /// atSubclassData in place, for the name of cls: a kept marker found to be it once is it
    /// by address, without the name asked again.
    bool atSubclassDataServed(const KtRxClass *cls)
    {
        peekServed();
        const wchar_t *const text = m_cur->resval.rstring;
        if (m_cur->restype != 100 || !text)
            return (m_flags & kNoMarkers) && atMissingMarker(cls);
        if (cls
            && ((text == m_subclassMatch[0].text && cls == m_subclassMatch[0].cls)
                || (text == m_subclassMatch[1].text && cls == m_subclassMatch[1].cls))) {
            m_status = Tavo::eOk;
            return true;
        }
        return atSubclassByName(text, cls);
    }

    /// Whether text is a record type or subclass marker the filer keeps for the whole load: two
    /// such texts are the same text exactly when they are the same address.
    bool isKeptMarker(const wchar_t *text) const;

    /// atEndOfObject in place.
    bool atEndOfObjectServed()
    {
        if (m_flags & kNoMarkers)
            passMissingMarkers();
        peekServed();
        if (m_cur->restype != 0)
            return false;
        m_status = Tavo::eOk;
        return true;
    }

    /// The text of a group 5 or 105 as the filer's handle: eBrokenHandle for a zero handle,
    /// eBadDxfSequence for another group; the filer status.
    Tavo::ErrorStatus parseHandle(const resbuf &rb);

    void setCaptureMode(bool on)
    {
        if (on)
            m_flags |= kCapture;
        else
            m_flags &= ~kCapture;
    }

    // The entity property cache.
    const KtDbHandle &handle() const { return m_handle; }

    long long entityName() const { return m_entityName; }

    const KtCmTransparency &transparency() const { return m_transparency; }

    const KtCmColor &color() const { return m_color; }

    KtDbObjectId plotStyleId() const { return m_plotStyleId; }

    double linetypeScale() const { return m_linetypeScale; }

    const wchar_t *typeName() const { return m_typeName; }

    const wchar_t *layoutName() const { return m_layoutName; }

    const wchar_t *linetypeName() const { return m_linetypeName; }

    const wchar_t *layerName() const { return m_layerName; }

    int colorIndex() const { return m_colorIndex; }

    int space() const { return m_space; }

    int visibility() const { return m_visibility; }

    int lineweight() const { return m_lineweight; }

    int plotStyleType() const { return m_plotStyleType; }

    unsigned flags() const { return m_flags; }

    KtDbDxfInController *inController() const { return m_controller; }

    /// The record of database's layer table (layer) or linetype table that name was last found
    /// as, while it is not erased; null when name was not remembered for that database. Names
    /// are kept as they stand (a look-up that folds case or trims found the id).
    KtDbObjectId knownSymbolId(const KtDbDatabase *database, bool layer, const wchar_t *name) const;
    /// Keeps id as what name finds in database's layer (layer) or linetype table for the rest of
    /// the load; remembering another database forgets the names of the one before.
    void rememberSymbolId(const KtDbDatabase *database, bool layer, const wchar_t *name,
                          KtDbObjectId id);

private:
    // readResBuf once the status is known to be eOk.
    Tavo::ErrorStatus readPastStatus(resbuf *rb);
    // The end of atSubclassData when the marker is not className's.
    bool atOtherSubclass(const wchar_t *className);
    // For a record written without markers, as if className's marker stood here: its groups
    // are served again from the record's first, so that each subclass finds its own. A class
    // is answered so twice at most (a text reads its class twice), which ends a reader that
    // asks in a loop.
    bool atMissingMarker(const wchar_t *className);
    bool atMissingMarker(const KtRxClass *cls);
    // Once a record without markers was served again, the object's own groups end where its
    // reader stopped: the extended data and end checks go on at the record's end, the groups
    // between having been read once at least.
    void passMissingMarkers();
    // Notes whether the record just queued holds a subclass marker.
    void noteMarkers();

    // A read pushed back at once, as the class and end checks look at the next group.
    void peekServed()
    {
        if (readServed(nullptr) == Tavo::eOk && m_status == Tavo::eOk && !(m_flags & kPushBack))
            m_flags |= kPushBack;
    }

    enum class Capture { Kept, Consumed, Failed };

    Tavo::ErrorStatus record(Tavo::ErrorStatus status);
    // What readResBuf does when the group is not served straight from the queue.
    Tavo::ErrorStatus readGroup(resbuf *rb);
    // Reads the record's groups ahead into the queue, as readResBuf would one by one, while
    // no group is pushed back and halt mode is off.
    Tavo::ErrorStatus queueRecord();
    // queueRecord for a file whose groups are decoded in place (inPlace) or not.
    template <bool inPlace> Tavo::ErrorStatus queueRecordOf();

    Tavo::ErrorStatus nextGroup();
    Tavo::ErrorStatus decodeInto(resbuf &target);
    Tavo::ErrorStatus convert(resbuf &target, bool lookAhead);
    Tavo::ErrorStatus assemblePoint(resbuf &target);
    // Reads the values after the first of the point in target.
    Tavo::ErrorStatus finishPoint(resbuf &target);
    // Records whether the point just assembled in target had its z.
    void notePointZ(const resbuf &target, bool hasZ);
    // Puts the name of the object handle names into target (none for the null handle): the
    // status.
    Tavo::ErrorStatus takeReference(resbuf &target, const KtDbHandle &handle);
    // Decodes the next group into slot where it lies in a binary file, with its status in es,
    // taking a text of the entity property cache out (taken Consumed, or Failed with the
    // status recorded); false, and nothing read, for a group the stream is to read.
    bool queueInPlace(resbuf &slot, Tavo::ErrorStatus &es, Capture &taken);
    // Where a run of groups decoded in place stopped: before a group the general step is to
    // read, at the record's end, or at a failure (its status in es or recorded).
    enum class RunEnd { Group, Record, Failed };
    // The rest of queueRecordOf after its first run stopped as run tells, with the marks and
    // status it left.
    template <bool inPlace>
    Tavo::ErrorStatus queueRecordAfter(RunEnd run, bool sawPlotStyleType, bool sawPlotStyleId,
                                       Tavo::ErrorStatus es);
    // Decodes the groups of a binary file in place into the queue one after another, as the
    // general step of queueRecordOf would, until it meets one that step is to read.
    RunEnd queueBinaryRun(bool &sawPlotStyleType, bool &sawPlotStyleId, Tavo::ErrorStatus &es);
    // A run's reference group whose text is the last one resolved takes its name in place
    // (true); takeNewReference resolves any other and keeps it as the last.
    bool sameReference(const unsigned char *value, std::size_t n, std::size_t left,
                       resbuf &slot) const;
    Tavo::ErrorStatus takeNewReference(resbuf &slot, const unsigned char *value, std::size_t n,
                                       std::size_t left);
    // Whether the entity property cache takes a text group of code; captureText takes its n
    // bytes there (left bytes may be read at them), queueWidenedText into the queue.
    bool capturesText(short code) const;
    void captureText(short code, const unsigned char *value, std::size_t n, std::size_t left,
                     Capture &taken);
    void queueWidenedText(resbuf &slot, const unsigned char *value, std::size_t n,
                          Tavo::ErrorStatus &es);

    // The groups of a text file decoded in place, passed over in the stream at once.
    struct TextPass
    {
        std::size_t groups = 0;
        std::size_t bytes = 0;
        short code = 0;
        std::size_t valueAt = 0;
        bool number = false;
        bool anyNumber = false;
        std::size_t numberLength = 0;

        // A group of bytes from where the last one ended, its value line valueAt bytes into
        // it and valueLength long.
        void add(short groupCode, std::size_t groupBytes, std::size_t groupValueAt,
                 std::size_t valueLength, bool isNumber)
        {
            ++groups;
            code = groupCode;
            valueAt = bytes + groupValueAt;
            number = isNumber;
            if (isNumber) {
                anyNumber = true;
                numberLength = valueLength;
            }
            bytes += groupBytes;
        }

        void applyTo(KtDbDxfInputStreamImp &stream) const;
    };

    // queueInPlace for the groups of a text file.
    bool queueTextInPlace(resbuf &slot, Tavo::ErrorStatus &es, Capture &taken);
    // The group at d (count bytes may be looked at) decoded as queueTextInPlace would, passed
    // over in pass; in a run (inRun), a point whose values do not follow is left to the stream.
    bool queueTextAt(const unsigned char *d, std::size_t count, bool inRun, TextPass &pass,
                     resbuf &slot, Tavo::ErrorStatus &es, Capture &taken);
    // queueBinaryRun for the groups of a text file.
    RunEnd queueTextRun(bool &sawPlotStyleType, bool &sawPlotStyleId, Tavo::ErrorStatus &es);
    Capture capture(bool &sawPlotStyleType, bool &sawPlotStyleId);
    void clearCache();
    // The rare steps of clearCache.
    void clearGivenColor();
    void clearTypeName();
    void releaseContent(resbuf &item);
    // Room for a text of length characters and its terminator: in the current group's block for
    // the current group, among the queued texts for a queued group.
    wchar_t *textRoom(const resbuf &target, std::size_t length);
    wchar_t *queueTextRoom(std::size_t length);
    wchar_t *newTextRoom(std::size_t need);
    // The slot the next group read ahead goes into; null when memory is exhausted.
    resbuf *queueSlot();
    // Empties the queue; its texts' room is used again from the start.
    void clearQueue();
    // The rare steps of clearQueue: the bytes the slots own given back, and the room of a
    // record of many groups.
    void releaseQueuedChunks();
    void shrinkQueue();
    static void keepName(wchar_t *&name, std::wstring &kept, const wchar_t *text);
    Tavo::ErrorStatus haltAtBoundary();
    Tavo::ErrorStatus haltAtQueued(resbuf &g);

    KtString m_errorMessage;
    KtCmTransparency m_transparency;
    KtCmColor m_color;
    KtDbHandle m_handle;
    long long m_entityName = 0;
    KtDbObjectId m_plotStyleId;
    double m_elevation = 0.0;
    double m_thickness = 0.0;
    double m_linetypeScale = 0.0;
    resbuf m_own{}; // the current group outside queue mode
    // Points read without their z: m_ownFlat for m_own, m_flatSlots by queue slot (a slot past
    // its end holds none).
    bool m_ownFlat = false;
    std::vector<unsigned char> m_flatSlots;
    resbuf *m_cur; // m_own or a queue slot
    // The groups read ahead: m_queue[m_queueFirst .. m_queueEnd) wait to be served, the one
    // before m_queueFirst was served last. Slots are kept for the next records; a slot holds no
    // code or a group whose bytes, if any, it owns. Slots from m_queueEnd on may keep the codes
    // of groups served before, owning nothing.
    std::vector<resbuf> m_queue;
    std::size_t m_queueFirst = 0;
    std::size_t m_queueEnd = 0;
    bool m_reuseLast = false;   // the capture step consumed the group last queued
    bool m_queueChunks = false; // a slot may hold bytes: clearQueue releases each
    // The current group's text, and the queued groups' texts one after another in blocks that
    // are used again once the queue has run empty: a text group costs no allocation.
    static constexpr std::size_t kTextBlock = 16384;
    static constexpr std::size_t kKeptSlots = 4096;
    static constexpr std::size_t kKeptTextBlocks = 4;

    struct TextBlock
    {
        std::unique_ptr<wchar_t[]> chars;
        std::size_t size;
    };

    std::unique_ptr<wchar_t[]> m_ownText;
    std::vector<TextBlock> m_textBlocks;
    std::size_t m_textBlock = 0;
    std::size_t m_textUsed = 0;
    wchar_t *m_typeName = nullptr;
    // The kept names point into their texts, or are null when the record gave none.
    wchar_t *m_layoutName = nullptr;
    wchar_t *m_linetypeName = nullptr;
    wchar_t *m_layerName = nullptr;
    std::wstring m_layoutText;
    std::wstring m_linetypeText;
    std::wstring m_layerText;

    // The bytes the kept layer [0], linetype [1] and layout [2] texts were last widened from or
    // found equal to, when sixteen or fewer (the rest zero); a length of zero when not known.
    struct NameBytes
    {
        std::uint64_t bytes[2];
        std::size_t length;
    };

    NameBytes m_nameBytes[3] = {};
    // Names found in the layer [0] and linetype [1] tables: every entity names its layer, and
    // a drawing has few. The views look into m_symbolNames.
    const KtDbDatabase *m_symbolDatabase = nullptr;
    std::deque<std::wstring> m_symbolNames;
    std::unordered_map<std::wstring_view, KtDbObjectId> m_symbolIds[2];
    // The entry of each table found last (nodes stay where they are as the map grows): the
    // entities of a run mostly name one layer, told by comparing the name instead of hashing it.
    mutable const std::pair<const std::wstring_view, KtDbObjectId> *m_lastSymbol[2] = {};
    // Whether the kept layer [0] or linetype [1] text is, unchanged, what found m_lastSymbol.
    mutable bool m_symbolTextFound[2] = {};
    KtDbDatabase *m_database;
    KtDbDxfInputStreamImp *m_stream;
    KtDbDxfInController *m_controller;
    int m_colorIndex = 257;
    int m_space = 0;
    Tavo::ErrorStatus m_status = Tavo::eOk;
    int m_visibility = -9999;
    int m_lineweight = -9999;
    int m_plotStyleType = 0;
    int m_version;
    int m_maintenance;
    unsigned m_flags = 0;

    // The record types (group 0) and subclass markers (group 100) of up to sixteen characters
    // met in the runs, widened once and kept for the whole load: a run's group whose text is one
    // of them points at the kept copy. A place of the table, once taken, stays its marker's.
    struct KeptMarker
    {
        std::uint64_t bytes[2]; // the text's bytes as they lie, the rest zero
        std::size_t length;     // zero for a place not taken
        wchar_t text[17];
        // The marker a binary run met next after this one, the last time it met this one:
        // records of a kind give their markers in the same order.
        KeptMarker *after;
    };

    static constexpr std::size_t kKeptMarkers = 32;
    static constexpr std::size_t kKeptMarkerLength = 16;
    // The kept copy in markers (the filer's table) of the marker text of n bytes at value (left
    // bytes may be read there), taken or made; null when it is none of them and its place is
    // taken.
    KeptMarker *keptMarker(KeptMarker *markers, const unsigned char *value, std::size_t n,
                           std::size_t left);
    KeptMarker *keepNewMarker(KeptMarker &place, std::uint64_t low, std::uint64_t high,
                              std::size_t n);

    std::unique_ptr<KeptMarker[]> m_keptMarkers;
    // The kept marker a binary run met last, null after a marker that is none.
    KeptMarker *m_lastMarker = nullptr;

    // Kept markers found equal to a class's name lately: the subclasses of the entities of a run
    // are asked alike, one after another.
    struct SubclassMatch
    {
        const wchar_t *text = nullptr;
        const KtRxClass *cls = nullptr;
    };

    SubclassMatch m_subclassMatch[2];
    // The queue slot of the first group of a record without markers, and the classes answered
    // at their missing markers with how often.
    std::size_t m_recordFirst = 0;
    // Where in the stream the groups of a record without markers read from the stream start
    // (kStreamed), with the line count there.
    std::int64_t m_streamFirst = 0;
    int m_streamFirstLine = 0;
    std::vector<std::pair<std::wstring, int>> m_missingMarkers;
    // The end of atSubclassDataServed by the name of cls, a kept marker found equal to it kept
    // among the matches.
    bool atSubclassByName(const wchar_t *text, const KtRxClass *cls);
    // The reference a binary run resolved last: the text's bytes (up to eight, as they lie, the
    // rest zero), its length, and the entity name made of it. The entities of a block name
    // their owner alike, one after another.
    std::uint64_t m_lastReferenceText = 0;
    std::size_t m_lastReferenceLength = 0;
    long long m_lastReferenceName[2] = {};
    // The handle a binary run took last whose text was of eight or fewer digits: the digits
    // before its last (as they lie, the rest zero), its length (zero for none) and its value.
    // The entities of a run mostly count their handles up.
    std::uint64_t m_handlePrefix = 0;
    std::size_t m_handlePrefixLength = 0;
    std::uint64_t m_handlePrefixValue = 0;
};
