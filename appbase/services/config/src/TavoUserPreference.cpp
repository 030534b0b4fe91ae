// The user-preference record, its reading from the configuration store and its accessor object.
#include "TavoUserPreference.h"

#include "PvConfigKeys.h"

#include <cstring>

#include "MorvaConfig.h"

// The one record of the process: both free and static accessors answer it, and every
// UserPreference getter and setter works on it directly.
TavoUserPreference g_tavoUserPreference;

namespace {

// One preference: its name in the store and its field, a flag or a 16-bit number.
struct UserPrefKey
{
    const wchar_t *name;
    bool TavoUserPreference::*flag;
    short TavoUserPreference::*number;
};

// Each name must match the one given to the PV_USER_PREF macros below, because saving builds its
// key from the macro argument while reading takes it from this table. A name changed on one side
// only would save a value that is never read back.
const UserPrefKey kUserPrefKeys[] = {
        {L"SnapFlyOverEnablePreference", &TavoUserPreference::snapFlyOver, nullptr},
        {L"SnapMarkerPreference", &TavoUserPreference::snapMarker, nullptr},
        {L"SnapTooltipsPreference", &TavoUserPreference::snapTooltips, nullptr},
        {L"SnapApertureBoxPreference", &TavoUserPreference::apertureBox, nullptr},
        {L"SnapMarkerDrawInAllViews", &TavoUserPreference::markerInAllViews, nullptr},
        {L"SnapShowOsnapCursorDecorationPreference", &TavoUserPreference::cursorDecoration,
         nullptr},
        {L"SnapMarkerSizePreference", nullptr, &TavoUserPreference::markerSize},
        {L"SnapMarkerThicknessPreference", nullptr, &TavoUserPreference::markerThickness},
        {L"SnapMarkerColorPreference", nullptr, &TavoUserPreference::markerColor},
        {L"GripsAttractionPreference", &TavoUserPreference::gripAttraction, nullptr},
        {L"GripsAttractionDistancePreference", nullptr,
         &TavoUserPreference::gripAttractionDistance},
        {L"RClickTimeSensitiveElapseTime", nullptr, &TavoUserPreference::rightClickTime},
        {L"crosshairPreference", &TavoUserPreference::crosshair, nullptr},
};

// The stored number of a preference: false when the key holds no value; 0 for a value that is
// not a 32-bit integer.
bool userPrefRead(MorvaConfig &store, const wchar_t *name, std::int32_t &number)
{
    PvConfigValue stored;
    const bool read = store.getValue(MorvaConfig::PathCurrentProfile,
                                     pvUserPreferenceKey(name).c_str(), stored.value)
                      == 0;
    // Cleared before the type check, so a text stored under the key still answers true with 0. The
    // caller then sets the flag to false or the number to 0 rather than keeping the field.
    number = 0;
    // A block too short for the integer counts as a value of another kind.
    if (read && stored.holds(TavoVariant::kInt, sizeof number))
        std::memcpy(&number, stored.payload(), sizeof number);
    return read;
}

// Without a store nothing is saved, and a failed write is not reported to the caller.
void userPrefSave(const wchar_t *name, std::int32_t number)
{
    if (MorvaConfig *store = tavoConfig())
        (void)pvConfigWriteInt(*store, MorvaConfig::PathCurrentProfile,
                               pvUserPreferenceKey(name).c_str(), number);
}

UserPreference g_userPreferenceAccessor;

} // namespace

TavoUserPreference &TavoUserPreference::getUserPreference()
{
    return g_tavoUserPreference;
}

TavoUserPreference &tavoGetUserPreference()
{
    return g_tavoUserPreference;
}

// Without a store the record keeps its present values, and that counts as success too.
bool TavoUserPreference::readUserPrefFromReg()
{
    if (MorvaConfig *store = tavoConfig())
        return readUserPrefFromReg(*store);
    return true;
}

// Overwrites only the fields whose key is present in the current profile; the others keep what
// they held before, which after a change of profile is the value of the former one. The answer is
// true in every case.
bool TavoUserPreference::readUserPrefFromReg(MorvaConfig &store)
{
    for (const UserPrefKey &key : kUserPrefKeys) {
        std::int32_t number = 0;
        if (!userPrefRead(store, key.name, number))
            continue;
        // Any nonzero number turns a flag on. The other fields are 16 bits wide and keep only the
        // low half of the stored number: 70000 becomes 4464.
        if (key.flag)
            this->*key.flag = number != 0;
        else
            this->*key.number = static_cast<short>(number);
    }
    return true;
}

// The object is static and stays owned here, so callers must not delete it.
UserPreference *tavoUserPreferenceAccessor()
{
    return &g_userPreferenceAccessor;
}

// Each preference: the getter answers the field, the setter changes only the field, and the
// save writes the getter's answer under the preference's own key.
#define PV_USER_PREF_FLAG(NAME, FIELD)                                                             \
    bool UserPreference::NAME()                                                                    \
    {                                                                                              \
        return g_tavoUserPreference.FIELD;                                                         \
    }                                                                                              \
    void UserPreference::Set##NAME(bool on)                                                        \
    {                                                                                              \
        g_tavoUserPreference.FIELD = on;                                                           \
    }                                                                                              \
    void UserPreference::SaveToReg##NAME()                                                         \
    {                                                                                              \
        userPrefSave(L## #NAME, NAME() ? 1 : 0);                                                   \
    }

// The counterpart for 16-bit fields. The setter narrows the int at once, so the getter and the
// save both see the narrowed number, not the one passed in. Stringizing NAME makes the method's
// own name the key.
#define PV_USER_PREF_NUMBER(NAME, FIELD)                                                           \
    int UserPreference::NAME()                                                                     \
    {                                                                                              \
        return g_tavoUserPreference.FIELD;                                                         \
    }                                                                                              \
    void UserPreference::Set##NAME(int value)                                                      \
    {                                                                                              \
        g_tavoUserPreference.FIELD = static_cast<short>(value);                                    \
    }                                                                                              \
    void UserPreference::SaveToReg##NAME()                                                         \
    {                                                                                              \
        userPrefSave(L## #NAME, NAME());                                                           \
    }

// Each line defines three methods. This one gives SnapFlyOverEnablePreference(),
// SetSnapFlyOverEnablePreference() and SaveToRegSnapFlyOverEnablePreference(), the last storing 1
// or 0. A new preference needs a line here, a row in kUserPrefKeys and the matching declarations
// in the class.
PV_USER_PREF_FLAG(SnapFlyOverEnablePreference, snapFlyOver)
PV_USER_PREF_FLAG(SnapMarkerPreference, snapMarker)
PV_USER_PREF_FLAG(SnapTooltipsPreference, snapTooltips)
PV_USER_PREF_FLAG(SnapApertureBoxPreference, apertureBox)
PV_USER_PREF_FLAG(SnapMarkerDrawInAllViews, markerInAllViews)
PV_USER_PREF_FLAG(SnapShowOsnapCursorDecorationPreference, cursorDecoration)
PV_USER_PREF_NUMBER(SnapMarkerSizePreference, markerSize)
PV_USER_PREF_NUMBER(SnapMarkerThicknessPreference, markerThickness)
PV_USER_PREF_NUMBER(SnapMarkerColorPreference, markerColor)
PV_USER_PREF_FLAG(GripsAttractionPreference, gripAttraction)
PV_USER_PREF_NUMBER(GripsAttractionDistancePreference, gripAttractionDistance)
PV_USER_PREF_NUMBER(RClickTimeSensitiveElapseTime, rightClickTime)
PV_USER_PREF_FLAG(crosshairPreference, crosshair)

#undef PV_USER_PREF_FLAG
#undef PV_USER_PREF_NUMBER

UserPreference::~UserPreference() = default;
