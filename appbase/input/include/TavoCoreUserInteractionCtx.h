// The input context of one input request: what the request accepts, which events end it, and
// what the fiber data exchange fills in for it.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdint>

class KtApDocument;
class KtEdInputPointManager;
class TavoDocContext;
class TavoFiberDataExchangeInput;
class TavoRuntimeContext;
class TavoSelectSet;
class TavoViewport;

namespace TavoCoreUIO {
/// The event mask a request hands to the input object.
typedef std::uint32_t TavoCoreUIOEventFilter;
} // namespace TavoCoreUIO

/// The context the user-input module is handed with every read. The user-input module and
/// plug-ins are built against this slot order: do not insert, remove or reorder operations.
class PVAPPBASE_EXPORT ITavoCoreUIOContext
{
public:
    virtual ~ITavoCoreUIOContext();
    /// The command fiber's runtime context of the request's document, or null.
    virtual TavoRuntimeContext *curRuntimeContext() const = 0;
    /// The request's document, or null.
    virtual KtApDocument *curDocument() const = 0;
    /// The document's input point manager, or null.
    virtual KtEdInputPointManager *curIPManager() const = 0;
    /// The active viewport of the document's data context, or null.
    virtual TavoViewport *tavoViewport() const = 0;
    /// The address of the event filter.
    virtual TavoCoreUIO::TavoCoreUIOEventFilter *eventFilter() = 0;
    virtual const TavoCoreUIO::TavoCoreUIOEventFilter *eventFilter() const = 0;
    virtual void setInputIntRange(std::int64_t minimum, std::int64_t maximum) = 0;
    virtual void getInputIntRange(std::int64_t &minimum, std::int64_t &maximum) const = 0;
    virtual void setInputUIntRange(std::uint64_t minimum, std::uint64_t maximum) = 0;
    virtual void getInputUIntRange(std::uint64_t &minimum, std::uint64_t &maximum) const = 0;
    virtual void setInputRealRange(double minimum, double maximum) = 0;
    virtual void getInputRealRange(double &minimum, double &maximum) const = 0;
    virtual void setGetZ(bool getZ) = 0;
    virtual bool isGetZ() const = 0;
    virtual void setRTFlag(std::uint32_t flags) = 0;
    virtual std::uint32_t rtFlag() const = 0;
    /// Adds the bits; the new word.
    virtual std::uint32_t addRTFlag(std::uint32_t bits) = 0;
    /// Takes the bits off; the new word.
    virtual std::uint32_t removeRTFlag(std::uint32_t bits) = 0;
    /// True when any of the bits is set.
    virtual bool hasRTFlag(std::uint32_t bits) const = 0;
    /// The document's fiber data exchange input, or null.
    virtual TavoFiberDataExchangeInput *curFDEInput() const = 0;
    virtual bool inputCharacterIsOk() const = 0;
    virtual void setInputCharacterIsOk(bool ok) = 0;
    /// Lets the document context run the application's message pump; false without document.
    virtual bool fillEventQueueFromAppMsgPumper() = 0;
    /// Switches ortho off for the request; there is no way back on.
    virtual void setNoOrtho() = 0;
    virtual bool noOrtho() const = 0;
    virtual bool isOsnapEnable() const = 0;
    /// The previous value.
    virtual bool enableOsnap(bool enable) = 0;
    virtual bool isHoverHLEnabled() const = 0;
    virtual void enableHoverHL(bool enable) = 0;
    virtual bool doGraphicsUpdate() const = 0;
    virtual void setDoGraphicsUpdate(bool update) = 0;
    virtual bool isTextEvalAsLisp() const = 0;
    virtual void setTextEvalAsLisp(bool lisp) = 0;
    virtual void setAcquireType(std::int32_t type) = 0;
    virtual std::int32_t getAcquireType() const = 0;
    virtual void setAcceptKeyWord(bool accept) = 0;
    virtual bool getAcceptKeyWord() const = 0;
    virtual bool isJigOrthoModeEnable() const = 0;
    /// The previous value.
    virtual bool enableJigOrthoMode(bool enable) = 0;
};

/// The input context of a document's request, built on the stack for one request. Its run-time
/// flags decide which events end the request; the fiber data exchange leaves a picked entity
/// (result 5006) or a selection set (result 5007) in it.
class PVAPPBASE_EXPORT TavoCoreUserInteractionCtx : public ITavoCoreUIOContext
{
public:
    /// Run-time flags.
    enum RTFlag : std::uint32_t {
        kRTNullEnds = 0x1,       ///< an empty line ends the request (null input)
        kRTTextEnds = 0x2,       ///< a completed text line ends the request
        kRTMotionEnds = 0x4,     ///< a pointer move ends it; the edit text is kept at the start
        kRTPickEnds = 0x8,       ///< a left-button press ends it
        kRTButtonEnds = 0x10,    ///< pointer kinds 3 and 5 end it
        kRTRequester = 0x20,     ///< set by the requester, not read by the dispatcher
        kRTCharacterEnds = 0x40, ///< a character the handler consumed ends it
        // The exchange's names of two of the bits.
        kRTPoint3d = kRTPickEnds,
        kRTDirectPick = kRTRequester,
    };

    /// Acquire types: they choose the message of an empty line.
    enum AcquireType : std::int32_t {
        kAcquireNone = 0,
        kAcquirePoint = 1,
        kAcquireString = 2,
        kAcquireDistance = 3,
        kAcquireAngle = 4,
    };

    /// A context of docContext (not owned; may be null).
    explicit TavoCoreUserInteractionCtx(TavoDocContext *docContext);
    /// A context without document whose runtime context and exchange input are given; the
    /// exchange and its tests build such contexts.
    TavoCoreUserInteractionCtx(TavoRuntimeContext *runtimeContext = nullptr,
                               TavoFiberDataExchangeInput *fdeInput = nullptr);
    /// Leaves a held selection set alone: it belongs to whoever took the 5007 result.
    ~TavoCoreUserInteractionCtx() override;
    TavoCoreUserInteractionCtx(const TavoCoreUserInteractionCtx &) = delete;
    TavoCoreUserInteractionCtx &operator=(const TavoCoreUserInteractionCtx &) = delete;

    TavoRuntimeContext *curRuntimeContext() const override;
    KtApDocument *curDocument() const override;
    KtEdInputPointManager *curIPManager() const override;
    TavoViewport *tavoViewport() const override;
    TavoCoreUIO::TavoCoreUIOEventFilter *eventFilter() override;
    const TavoCoreUIO::TavoCoreUIOEventFilter *eventFilter() const override;
    void setInputIntRange(std::int64_t minimum, std::int64_t maximum) override;
    void getInputIntRange(std::int64_t &minimum, std::int64_t &maximum) const override;
    void setInputUIntRange(std::uint64_t minimum, std::uint64_t maximum) override;
    void getInputUIntRange(std::uint64_t &minimum, std::uint64_t &maximum) const override;
    void setInputRealRange(double minimum, double maximum) override;
    void getInputRealRange(double &minimum, double &maximum) const override;
    void setGetZ(bool getZ) override;
    bool isGetZ() const override;
    void setRTFlag(std::uint32_t flags) override;
    std::uint32_t rtFlag() const override;
    std::uint32_t addRTFlag(std::uint32_t bits) override;
    std::uint32_t removeRTFlag(std::uint32_t bits) override;
    bool hasRTFlag(std::uint32_t bits) const override;
    TavoFiberDataExchangeInput *curFDEInput() const override;
    bool inputCharacterIsOk() const override;
    void setInputCharacterIsOk(bool ok) override;
    bool fillEventQueueFromAppMsgPumper() override;
    void setNoOrtho() override;
    bool noOrtho() const override;
    bool isOsnapEnable() const override;
    bool enableOsnap(bool enable) override;
    bool isHoverHLEnabled() const override;
    void enableHoverHL(bool enable) override;
    bool doGraphicsUpdate() const override;
    void setDoGraphicsUpdate(bool update) override;
    bool isTextEvalAsLisp() const override;
    void setTextEvalAsLisp(bool lisp) override;
    void setAcquireType(std::int32_t type) override;
    std::int32_t getAcquireType() const override;
    void setAcceptKeyWord(bool accept) override;
    bool getAcceptKeyWord() const override;
    bool isJigOrthoModeEnable() const override;
    bool enableJigOrthoMode(bool enable) override;

    /// Copies the settings of other: the three ranges, the run-time flags, getZ, the character,
    /// ortho, snap, hover and LISP flags; both blank flags become true, a held selection set is
    /// deleted and the other payload is zeroed. The graphics-update flag, the acquire type, the
    /// keyword and jig-ortho flags keep their values. Null, or a context without document,
    /// changes nothing.
    void copyFrom(const TavoCoreUserInteractionCtx *other);

    /// The document context; null for a context without document.
    TavoDocContext *docContext() const { return m_pDocContext; }

    bool anyBlankTerminates() const { return m_anyBlankTerminates; }

    void setAnyBlankTerminates(bool terminates) { m_anyBlankTerminates = terminates; }

    bool initialBlankTerminates() const { return m_initialBlankTerminates; }

    void setInitialBlankTerminates(bool terminates) { m_initialBlankTerminates = terminates; }

    /// Payload of result 5006: the picked entity, its flags and the pick point.
    std::int64_t pickedEntity() const { return m_entityName[0]; }

    void setPickedEntity(std::int64_t entity) { m_entityName[0] = entity; }

    std::uint16_t pickedFlags() const { return m_pickedFlags; }

    void setPickedFlags(std::uint16_t flags) { m_pickedFlags = flags; }

    const double *pickedPoint() const { return m_pickedPoint; }

    void setPickedPoint(const double *point)
    {
        for (int i = 0; i < 3; ++i)
            m_pickedPoint[i] = point ? point[i] : 0.0;
    }

    /// Payload of result 5007; not owned here (copyFrom deletes one still held).
    TavoSelectSet *selectionSet() const { return m_pSelectionSet; }

    void setSelectionSet(TavoSelectSet *set) { m_pSelectionSet = set; }

    // The exchange's forms of the payload.
    /// The picked entity's name in the exchange's two words (the first is the entity).
    const long long *entityName() const { return m_entityName; }

    void setEntityName(const long long *name)
    {
        m_entityName[0] = name ? name[0] : 0;
        m_entityName[1] = name ? name[1] : 0;
    }

    bool hasPickPoint() const { return m_bHasPickPoint; }

    void setHasPickPoint(bool has) { m_bHasPickPoint = has; }

    const double *pickPoint() const { return m_pickedPoint; }

    void setPickPoint(const double *point) { setPickedPoint(point); }

    unsigned rtFlags() const { return m_rtFlags; }

    void setRTFlags(unsigned flags) { setRTFlag(flags); }

private:
    std::int64_t m_intMin;
    std::int64_t m_intMax;
    std::uint64_t m_uintMin;
    std::uint64_t m_uintMax;
    double m_realMin;
    double m_realMax;
    TavoCoreUIO::TavoCoreUIOEventFilter m_eventFilter = 7;
    TavoDocContext *m_pDocContext = nullptr;
    std::uint32_t m_rtFlags = 0;
    bool m_getZ = false;
    bool m_inputCharacterIsOk = false;
    bool m_anyBlankTerminates = true;
    bool m_initialBlankTerminates = true;
    bool m_noOrtho = false;
    bool m_osnapEnable = true;
    bool m_hoverHLEnabled = true;
    bool m_doGraphicsUpdate = true;
    bool m_textEvalAsLisp = true;
    // The picked entity is the first word; the exchange's entity names carry a second.
    long long m_entityName[2] = {0, 0};
    TavoSelectSet *m_pSelectionSet = nullptr;
    std::uint16_t m_pickedFlags = 0;
    double m_pickedPoint[3] = {0.0, 0.0, 0.0};
    std::int32_t m_acquireType = kAcquireNone;
    bool m_acceptKeyWord = false;
    bool m_jigOrthoModeEnable = false;
    // A context without document may be given these directly.
    TavoRuntimeContext *m_pRuntimeContext = nullptr;
    TavoFiberDataExchangeInput *m_pFDEInput = nullptr;
    bool m_bHasPickPoint = false;
};
