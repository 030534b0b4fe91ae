// The key layout of the configuration store and typed access to its values.
#pragma once

#include "PvAppBaseExport.h"
#include "TavoVariant.h"

#include <cstddef>
#include <cstdint>
#include <string>

class MorvaConfig;

/// A value of the configuration store that owns its block (a 32-bit total size, then the
/// payload) for the length of one call: filled by the store's getValue, or made from a payload to
/// hand to its setValue.
class PVAPPBASE_EXPORT PvConfigValue
{
public:
    PvConfigValue() = default;
    /// A block of the given kind holding a copy of size bytes; without memory, no block and the
    /// kind none.
    PvConfigValue(int type, const void *payload, std::size_t size);
    ~PvConfigValue();

    PvConfigValue(const PvConfigValue &) = delete;
    PvConfigValue &operator=(const PvConfigValue &) = delete;

    TavoVariant value;

    /// The payload size in bytes, 0 without a block or with a size word below 4.
    std::size_t size() const;

    /// The payload; valid only when size() is not 0.
    const char *payload() const { return static_cast<const char *>(value.data) + 4; }

    /// Whether the value is of kind type with at least need bytes of payload.
    bool holds(int type, std::size_t need) const { return value.type == type && size() >= need; }

    /// The text of a wide-text value, up to its terminator or the block's end; else empty.
    std::wstring text() const;
};

/// Key names of the application's settings, handed to MorvaConfig with the path id named beside
/// them. Parts of a key are separated by "\"; everything under the current profile (path 4)
/// belongs to that profile.
namespace PvConfigKeys {

// Path 2 (version and language): the user's data folders, as text.
constexpr const wchar_t *kRoamableRootFolder = L"RoamableRootFolder";
constexpr const wchar_t *kLocalRootFolder = L"LocalRootFolder";

// Path 3 (profile list): the empty name holds the current profile's name; a profile's name holds
// its description.
constexpr const wchar_t *kCurrentProfileName = L"";

// Path 4 (current profile).
constexpr const wchar_t *kUserPreferencePrefix = L"UserPreference\\";
constexpr const wchar_t *kConfigPrefix = L"Config\\";
constexpr const wchar_t *kUndoSnapshot = L"Editor Settings\\UNDOSNAPSHOT";
constexpr const wchar_t *kPlotStampFilename = L"Config\\PlotStampFilename";
constexpr const wchar_t *kPlotStampOn = L"Config\\PlotStampOn";
constexpr const wchar_t *kPreviousModelPlotConfig =
        L"Config\\Previous plot settings\\Model\\plotConfig";
constexpr const wchar_t *kPreviousLayoutPlotConfig =
        L"Config\\Previous plot settings\\Layout\\plotConfig";
constexpr const wchar_t *kInitialDirectory =
        L"UserInterfaceSettings\\DrawingPathDlg\\InitialDirectory";

// Path 8 (user configuration): the last template, as text.
constexpr const wchar_t *kLastTemplate = L"Config\\LastTemplate";

} // namespace PvConfigKeys

/// "UserPreference\" + the preference name (path 4).
PVAPPBASE_EXPORT std::wstring pvUserPreferenceKey(const wchar_t *name);
/// "Config\" + the variable name (path 4), the key of a registry-backed system variable.
PVAPPBASE_EXPORT std::wstring pvConfigVariableKey(const wchar_t *name);

/// Typed writes: 0 on success, the store's non-zero answer otherwise. An integer is kept as a
/// 32-bit integer, a double as a floating-point number, a text as a wide text.
PVAPPBASE_EXPORT int pvConfigWriteInt(MorvaConfig &config, int path, const wchar_t *key,
                                      std::int32_t value);
PVAPPBASE_EXPORT int pvConfigWriteDouble(MorvaConfig &config, int path, const wchar_t *key,
                                         double value);
PVAPPBASE_EXPORT int pvConfigWriteText(MorvaConfig &config, int path, const wchar_t *key,
                                       const wchar_t *text);

/// Typed reads: true and `value` set when the key holds a value of that kind (an integer is
/// accepted where a double is read); false and `value` unchanged otherwise.
PVAPPBASE_EXPORT bool pvConfigReadInt(MorvaConfig &config, int path, const wchar_t *key,
                                      std::int32_t &value);
PVAPPBASE_EXPORT bool pvConfigReadDouble(MorvaConfig &config, int path, const wchar_t *key,
                                         double &value);
PVAPPBASE_EXPORT bool pvConfigReadText(MorvaConfig &config, int path, const wchar_t *key,
                                       std::wstring &value);
