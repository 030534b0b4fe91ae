// Key names of the configuration store and typed access to its values.
#include "PvConfigKeys.h"

#include "PvHeap.h"

#include <cstring>
#include <cwchar>

#include "MorvaConfig.h"

// The block opens with a 32-bit total that counts itself, and the payload follows: a 4-byte
// integer takes 8 bytes and stores 8 in front. If the allocation fails, data stays null and type
// is left unset, so configKeysWrite tests data before it hands the value to the store.
PvConfigValue::PvConfigValue(int type, const void *payload, std::size_t size)
{
    value.data = _pvMalloc(size + 4);
    if (!value.data)
        return;
    value.type = type;
    const std::int32_t total = static_cast<std::int32_t>(size + 4);
    std::memcpy(value.data, &total, 4);
    std::memcpy(static_cast<char *>(value.data) + 4, payload, size);
}

PvConfigValue::~PvConfigValue()
{
    _pvFree(value.data);
}

std::size_t PvConfigValue::size() const
{
    if (!value.data)
        return 0;
    std::int32_t total = 0;
    std::memcpy(&total, value.data, 4);
    // The total includes its own 4 bytes, so a stored 8 answers 4. A total of 4 or less, negative
    // ones included, answers 0 instead of wrapping round in the unsigned subtraction.
    return total > 4 ? static_cast<std::size_t>(total) - 4 : 0;
}

std::wstring PvConfigValue::text() const
{
    if (value.type != TavoVariant::kWideString)
        return std::wstring();
    // The division drops bytes that make no whole character.
    std::wstring text(size() / sizeof(wchar_t), L'\0');
    if (!text.empty())
        std::memcpy(&text[0], payload(), text.size() * sizeof(wchar_t));
    // The payload normally ends in a terminator: "AB" is stored as three characters and cut back
    // to two here. Measuring the string's own copy keeps wcslen within bounds even when the stored
    // text has no terminator.
    text.resize(std::wcslen(text.c_str()));
    return text;
}

namespace {

// Answers 0 when the store already holds the same type, size and bytes, 1 when the new block can't
// be allocated, and otherwise whatever setValue answers. A null key stands for the empty one.
int configKeysWrite(MorvaConfig &config, int path, const wchar_t *key, int type,
                    const void *payload, std::size_t size)
{
    // The store is written back whole on any change: a value it holds already is no change.
    PvConfigValue current;
    if (config.getValue(path, key ? key : L"", current.value) == 0 && current.value.type == type
        && current.size() == size
        && (size == 0 || std::memcmp(current.payload(), payload, size) == 0))
        return 0;
    PvConfigValue stored(type, payload, size);
    if (!stored.value.data)
        return 1;
    return config.setValue(path, key ? key : L"", stored.value);
}

} // namespace

std::wstring pvUserPreferenceKey(const wchar_t *name)
{
    return std::wstring(PvConfigKeys::kUserPreferencePrefix) + (name ? name : L"");
}

std::wstring pvConfigVariableKey(const wchar_t *name)
{
    return std::wstring(PvConfigKeys::kConfigPrefix) + (name ? name : L"");
}

int pvConfigWriteInt(MorvaConfig &config, int path, const wchar_t *key, std::int32_t value)
{
    return configKeysWrite(config, path, key, TavoVariant::kInt, &value, sizeof value);
}

int pvConfigWriteDouble(MorvaConfig &config, int path, const wchar_t *key, double value)
{
    return configKeysWrite(config, path, key, TavoVariant::kDouble, &value, sizeof value);
}

int pvConfigWriteText(MorvaConfig &config, int path, const wchar_t *key, const wchar_t *text)
{
    const wchar_t *shown = text ? text : L"";
    // The terminator is part of the payload, so an empty or null text still stores one character.
    return configKeysWrite(config, path, key, TavoVariant::kWideString, shown,
                           (std::wcslen(shown) + 1) * sizeof(wchar_t));
}

bool pvConfigReadInt(MorvaConfig &config, int path, const wchar_t *key, std::int32_t &value)
{
    PvConfigValue stored;
    if (config.getValue(path, key ? key : L"", stored.value) != 0
        || !stored.holds(TavoVariant::kInt, sizeof value))
        return false;
    std::memcpy(&value, stored.payload(), sizeof value);
    return true;
}

// An integer is widened, so a setting saved through pvConfigWriteInt can be read as a double. Any
// other kind, or a block too short for its type, answers false and leaves value as it was.
bool pvConfigReadDouble(MorvaConfig &config, int path, const wchar_t *key, double &value)
{
    PvConfigValue stored;
    if (config.getValue(path, key ? key : L"", stored.value) != 0)
        return false;
    if (stored.holds(TavoVariant::kDouble, sizeof(double))) {
        std::memcpy(&value, stored.payload(), sizeof(double));
        return true;
    }
    if (stored.holds(TavoVariant::kInt, sizeof(std::int32_t))) {
        std::int32_t number = 0;
        std::memcpy(&number, stored.payload(), sizeof number);
        value = number;
        return true;
    }
    return false;
}

bool pvConfigReadText(MorvaConfig &config, int path, const wchar_t *key, std::wstring &value)
{
    PvConfigValue stored;
    if (config.getValue(path, key ? key : L"", stored.value) != 0
        || stored.value.type != TavoVariant::kWideString)
        return false;
    value = stored.text();
    return true;
}
