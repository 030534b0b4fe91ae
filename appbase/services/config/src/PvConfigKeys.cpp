// Key names of the configuration store and typed access to its values.
#include "PvConfigKeys.h"

#include "PvHeap.h"

#include <cstring>
#include <cwchar>

#include "MorvaConfig.h"

namespace {

// A variant that owns its block for the length of one call.
struct PvConfigKeysHolder
{
    TavoVariant value;

    PvConfigKeysHolder() = default;

    PvConfigKeysHolder(int type, const void *payload, std::size_t size)
    {
        value.type = type;
        value.data = _pvMalloc(size + 4);
        if (!value.data) {
            value.type = TavoVariant::kNone;
            return;
        }
        const std::int32_t total = static_cast<std::int32_t>(size + 4);
        std::memcpy(value.data, &total, 4);
        std::memcpy(static_cast<char *>(value.data) + 4, payload, size);
    }

    PvConfigKeysHolder(const PvConfigKeysHolder &) = delete;
    PvConfigKeysHolder &operator=(const PvConfigKeysHolder &) = delete;

    ~PvConfigKeysHolder() { _pvFree(value.data); }

    // The payload size of the block, 0 without one.
    std::size_t payloadSize() const
    {
        if (!value.data)
            return 0;
        std::int32_t total = 0;
        std::memcpy(&total, value.data, 4);
        return total > 4 ? static_cast<std::size_t>(total) - 4 : 0;
    }

    const char *payload() const { return static_cast<const char *>(value.data) + 4; }
};

int configKeysWrite(MorvaConfig &config, int path, const wchar_t *key, int type,
                    const void *payload, std::size_t size)
{
    PvConfigKeysHolder holder(type, payload, size);
    if (!holder.value.data)
        return 1;
    return config.setValue(path, key ? key : L"", holder.value);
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
    return configKeysWrite(config, path, key, TavoVariant::kWideString, shown,
                           (std::wcslen(shown) + 1) * sizeof(wchar_t));
}

bool pvConfigReadInt(MorvaConfig &config, int path, const wchar_t *key, std::int32_t &value)
{
    PvConfigKeysHolder holder;
    if (config.getValue(path, key ? key : L"", holder.value) != 0
        || holder.value.type != TavoVariant::kInt || holder.payloadSize() < sizeof value)
        return false;
    std::memcpy(&value, holder.payload(), sizeof value);
    return true;
}

bool pvConfigReadDouble(MorvaConfig &config, int path, const wchar_t *key, double &value)
{
    PvConfigKeysHolder holder;
    if (config.getValue(path, key ? key : L"", holder.value) != 0)
        return false;
    if (holder.value.type == TavoVariant::kDouble && holder.payloadSize() >= sizeof(double)) {
        std::memcpy(&value, holder.payload(), sizeof(double));
        return true;
    }
    if (holder.value.type == TavoVariant::kInt && holder.payloadSize() >= sizeof(std::int32_t)) {
        std::int32_t stored = 0;
        std::memcpy(&stored, holder.payload(), sizeof stored);
        value = stored;
        return true;
    }
    return false;
}

bool pvConfigReadText(MorvaConfig &config, int path, const wchar_t *key, std::wstring &value)
{
    PvConfigKeysHolder holder;
    if (config.getValue(path, key ? key : L"", holder.value) != 0
        || holder.value.type != TavoVariant::kWideString)
        return false;
    const std::size_t count = holder.payloadSize() / sizeof(wchar_t);
    std::wstring text(count, L'\0');
    if (count)
        std::memcpy(&text[0], holder.payload(), count * sizeof(wchar_t));
    const std::size_t end = text.find(L'\0');
    if (end != std::wstring::npos)
        text.resize(end);
    value = text;
    return true;
}
