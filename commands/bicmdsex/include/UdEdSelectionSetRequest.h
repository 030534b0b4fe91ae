// The entity selection request of the extended commands: one interactive selection per call,
// with its prompt, options and filter, and the result it leaves behind.
#pragma once

#include "KtArray.h"
#include "KtDbObjectId.h"
#include "KtGePoint3d.h"
#include "PvBiCmdsExApi.h"
#include "PvVector.h"
#include "TavoSelectSet.h"
#include "TavoSelectorParamsEx.h"

#include <cstdint>
#include <map>

#include "CStdStr.h"
#include "ContainerBase.h"
#include "OrelString.h"

class CStringArray;
class ITavoBuildInCommandContext;
class TavoEntSelectorEx;
class UdEdSelectionSet;
struct resbuf;

/// A sub-entity picked with a selection. No selection of this module records one yet.
struct SubentityData
{};

/// 0 lets the selector offer the previous selection (selector flag 2).
enum UsingPreviousSelectionSetMode : std::int32_t {
    kUsingPreviousSelectionSet = 0,
    kNotUsingPreviousSelectionSet = 1
};

/// 1 keeps the selection as the previous one (selector flag 64).
enum SavePreviousSelectionSetMode : std::int32_t {
    kNotSavingPreviousSelectionSet = 0,
    kSavingPreviousSelectionSet = 1
};

/// 1 leaves the final selection unhighlighted (selector flag 4).
enum HighlightRemovingMode : std::int32_t { kKeepHighlight = 0, kRemoveHighlight = 1 };

/// The automatic selection of a request; four methods set the selector's mark kind.
enum AutoSelectionMethod : std::int32_t {
    kAutoSelectionNone = 0,
    kAutoSelectionCrossing = 6, ///< mark kind 21
    kAutoSelectionFence = 13,   ///< mark kind 22
    kAutoSelectionAll = 14,     ///< mark kind 17
    kAutoSelectionLast = 15     ///< mark kind 25
};

/// Stored for other commands; no selection of this module reads it.
enum KPointSubentitySelectionMode : std::int32_t { kPointSubentityOff = 0, kPointSubentityOn = 1 };

/// Stored for other commands; no selection of this module reads it.
enum RefeditSetMode : std::int32_t { kRefeditSetOff = 0, kRefeditSetOn = 1 };

/// What a selection left behind. The result's own objects stay valid as long as the result.
class PVBICMDSEX_API_CXX UdEdSelectionSetResultInterface
{
public:
    /// The pick point of the last selection in world coordinates; empty when none was taken.
    virtual ContainerBase<KtGePoint3d> &getPointContainer() = 0;
    /// The selection set object, owned by the result; never null.
    virtual UdEdSelectionSet *getSelectionSet() = 0;
    virtual const PvVector<SubentityData> &getSubentitiesData() const = 0;
    /// Every point the user picked in the last selection, in world coordinates and in order.
    virtual KtArray<KtGePoint3d> &getPoints() = 0;
    /// Entities picked inside a paper-space viewport, each with that viewport's id.
    virtual const std::map<KtDbObjectId, KtDbObjectId> &getEntitiesInViewsMap() const = 0;
    /// Empties the pick point array.
    virtual void resetPickPoint() = 0;
    virtual void appendPickPoint(KtGePoint3d point) = 0;

protected:
    ~UdEdSelectionSetResultInterface() = default;
};

/// The result of UdEdSelectionSetRequest.
class PVBICMDSEX_API_CXX UdEdSelectionSetResultImplementation
    : public UdEdSelectionSetResultInterface
{
public:
    /// Creates the selection set object for the host's working database.
    UdEdSelectionSetResultImplementation();
    ~UdEdSelectionSetResultImplementation();
    UdEdSelectionSetResultImplementation(const UdEdSelectionSetResultImplementation &) = delete;
    UdEdSelectionSetResultImplementation &
    operator=(const UdEdSelectionSetResultImplementation &) = delete;

    ContainerBase<KtGePoint3d> &getPointContainer() override;
    UdEdSelectionSet *getSelectionSet() override;
    const PvVector<SubentityData> &getSubentitiesData() const override;
    KtArray<KtGePoint3d> &getPoints() override;
    const std::map<KtDbObjectId, KtDbObjectId> &getEntitiesInViewsMap() const override;
    void resetPickPoint() override;
    void appendPickPoint(KtGePoint3d point) override;

    /// Loads set (not owned; it must outlive its use) into the selection set object, with the
    /// database of its first entity, or the working database when set is null or empty.
    void setSelectionSet(TavoSelectSet *set);

    /// Records entity as picked inside viewport; an entity recorded already keeps its viewport.
    void insertEntityInView(const KtDbObjectId &entity, const KtDbObjectId &viewport);

private:
    ContainerBase<KtGePoint3d> m_pickPoint;
    UdEdSelectionSet *m_selectionSet;
    /// What the selection set object refers to once a selection was loaded.
    TavoSelectSet m_loaded;
    PvVector<SubentityData> m_subentities;
    KtArray<KtGePoint3d> m_pickPoints;
    std::map<KtDbObjectId, KtDbObjectId> m_entitiesInViews;
};

/// Asks the user for one entity or a selection set through the interactive entity selector.
/// Options set before askUser stay for later calls.
class PVBICMDSEX_API_CXX UdEdSelectionSetRequest
{
public:
    UdEdSelectionSetRequest();
    /// Unhighlights and clears the selector's own set; releases the filter.
    ~UdEdSelectionSetRequest();
    UdEdSelectionSetRequest(const UdEdSelectionSetRequest &) = delete;
    UdEdSelectionSetRequest &operator=(const UdEdSelectionSetRequest &) = delete;

    /// The prompt; empty asks with the module's default text (id 11279).
    void setDispPrompt(const OrelString &prompt);
    void setUsingPreviousSelectionSetMode(UsingPreviousSelectionSetMode mode);
    void setSavePreviousSelectionSetMode(SavePreviousSelectionSetMode mode);
    void setHighlightRemovingMode(HighlightRemovingMode mode);
    /// Methods 6, 13, 14 and 15 also set the selector's mark kind (21, 22, 17, 25).
    void setAutoSelectionMethod(AutoSelectionMethod method);
    void setPointSubentitySelectionMode(KPointSubentitySelectionMode mode);
    void setRefeditSetMode(RefeditSetMode mode);
    void setUsingCrossingInsteadWindow(bool on);
    void setPickAddValue(bool on);

    /// Keywords the selector offers besides its own (a space-separated list; empty for none).
    void setKeywordText(const OrelString &keywords) { m_keywordText = keywords; }

    /// Filters by comma-separated class or DXF names. Two or more names become an OR of their
    /// DXF names (an unknown name matches the empty name); one name is taken as it is. A text
    /// without names leaves the filter as it was.
    void setFilter(const OrelString &names);

    /// 2 asks for one entity; other values run a multiple selection, where 0 ends with the first
    /// pick that selects something and 3 takes no pick point and fails with -5001.
    void setSelectionKind(std::int32_t kind);
    /// 1 sets bit 0 of the exclude option handed to the selector, other values clear it.
    void setExcludeOptionFlag(std::int32_t flag);
    /// Non-zero asks with the query flags 0x9000 (multiple) and 0xB000 (single).
    void setAlternateQuery(std::int32_t on);
    /// Non-zero lets a single pick on a paper-space viewport record the entity under it.
    void setViewportPickAllowed(std::int32_t on);

    /// Runs one selection: 5100 selected, 5000 empty input, -5002 cancelled, -5005 a keyword,
    /// -5001 or -5003 nothing usable (see setSelectionKind). context is not used.
    int askUser(ITavoBuildInCommandContext *context);

    UdEdSelectionSetResultImplementation &getResult() { return m_result; }

    // What the request holds, for its users and tests.
    const OrelString &dispPrompt() const { return m_dispPrompt; }

    std::uint32_t excludeOptions() const { return m_excludeOptions; }

    std::int32_t selectionKind() const { return m_selectionKind; }

    std::int32_t excludeOptionFlag() const { return m_excludeBit0; }

    AutoSelectionMethod autoSelectionMethod() const { return m_autoSelectionMethod; }

    /// The filter chain, owned by the request; null when none was set.
    const resbuf *filter() const { return m_filter; }

    const TavoSelectorParamsEx &selectorParameters() const { return m_selectorParams; }

    TavoEntSelectorEx *selector() const { return m_selector; }

private:
    int askMultiple(const OrelString &prompt);
    int askSingle(const OrelString &prompt, ITavoBuildInCommandContext *context);
    /// Loads the selector's set and points into the result.
    void takeSelection(bool withPickPoint);
    /// Records the entity under a pick on a paper-space viewport, when that is allowed.
    void pickInViewport();
    void replaceFilter(resbuf *filter);

    std::uint32_t m_excludeOptions;
    OrelString m_keywordText;
    OrelString m_dispPrompt;
    UsingPreviousSelectionSetMode m_usingPreviousMode;
    SavePreviousSelectionSetMode m_savePreviousMode;
    HighlightRemovingMode m_highlightRemovingMode;
    std::int32_t m_selectionKind;
    std::int32_t m_excludeBit0;
    std::int32_t m_alternateQuery;
    UdEdSelectionSetResultImplementation m_result;
    TavoSelectorParamsEx m_selectorParams;
    TavoEntSelectorEx *m_selector;
    AutoSelectionMethod m_autoSelectionMethod = kAutoSelectionNone;
    KPointSubentitySelectionMode m_pointSubentityMode = kPointSubentityOff;
    RefeditSetMode m_refeditSetMode = kRefeditSetOff;
    bool m_crossingInsteadWindow = false;
    bool m_pickAddValue = false;
    std::int32_t m_selectorModeValue;
    std::int32_t m_viewportPickAllowed;
    resbuf *m_filter = nullptr;
};

/// Splits text at every separator into trimmed, non-empty pieces appended to pieces. Sets
/// endsWithSeparator when text ends with the separator; never clears it. An empty separator
/// gives no pieces.
PVBICMDSEX_API_CXX void GetSplitFolderStrArray(const CStdStr<wchar_t> &text,
                                               const CStdStr<wchar_t> &separator,
                                               CStringArray &pieces, bool &endsWithSeparator);

/// The DXF entity name of a database class name, or of a DXF name, in any letter case; empty
/// when no row of the module's table matches.
PVBICMDSEX_API_CXX CStdStr<wchar_t> getDxfNameFromClsName(const CStdStr<wchar_t> &name);
