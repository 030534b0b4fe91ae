// The process-wide configuration store.

#include "MorvaConfig.h"

#include "PvHeap.h"
#include "PvSettingsPath.h"
#include "PvUInfoText.h"

#include <QByteArray>
#include <QSettings>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kAtEnd = 4;
constexpr std::size_t kMaxText = 1023;

bool baseKey(int path, std::wstring &key)
{
    using namespace pvuinfo;
    const std::wstring language = std::wstring(kVersion) + L"\\" + kLanguageName;
    switch (path) {
    case MorvaConfig::PathNone:
        key.clear();
        return true;
    case MorvaConfig::PathVersion:
        key = kVersion;
        return true;
    case MorvaConfig::PathLanguage:
        key = language;
        return true;
    case MorvaConfig::PathProfiles:
        key = language + L"\\Profiles";
        return true;
    case MorvaConfig::PathCurrentProfile:
        key = language + L"\\Profiles\\" + kProfileName;
        return true;
    case MorvaConfig::PathApplication:
        key = language + L"\\" + applicationName();
        return true;
    case MorvaConfig::PathFileList:
        key = language + L"\\filelist";
        return true;
    case MorvaConfig::PathSettings:
        key = language + L"\\Settings";
        return true;
    case MorvaConfig::PathUserConfig:
        key = language + L"\\Settings\\UserConfig";
        return true;
    default:
        return false;
    }
}

std::wstring stripBackslashes(const std::wstring &text)
{
    const std::size_t first = text.find_first_not_of(L'\\');
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L'\\') - first + 1);
}

// The settings key of a path and an item. With `splitName` the item's last level is the value
// name; otherwise the whole item is the folder.
bool keyPath(int path, const wchar_t *item, bool splitName, QString &group, QString &name)
{
    std::wstring base;
    if (!baseKey(path, base))
        return false;
    const std::wstring text = item ? item : L"";
    if (text.size() > kMaxText)
        return false;
    std::wstring folder = stripBackslashes(text);
    std::wstring valueName;
    if (splitName) {
        const std::size_t slash = folder.rfind(L'\\');
        valueName = slash == std::wstring::npos ? folder : folder.substr(slash + 1);
        folder = slash == std::wstring::npos ? std::wstring()
                                             : stripBackslashes(folder.substr(0, slash));
    }
    std::wstring full = base;
    if (!folder.empty())
        full = base.empty() ? folder : L"\\" + base + L"\\" + folder;
    else if (!base.empty())
        full = L"\\" + base;
    if (full.size() > kMaxText)
        return false;
    group = pvuinfo::settingsKey(QString::fromStdWString(full));
    name = QString::fromStdWString(valueName);
    return true;
}

QString joinKey(const QString &group, const QString &name)
{
    if (group.isEmpty())
        return name;
    return name.isEmpty() ? group : group + QLatin1Char('/') + name;
}

// Qt's INI files keep every number as bare text, so a restarted process would read an integer
// back as text. Each number therefore gets a type record under the same key path in a branch of
// its own: the value stays the plain text that any reader of the file sees, and a record that a
// text overwrites is removed, so text written with or without records reads back as text.
const QString kTypeBranch = QStringLiteral("MorvaValueTypes");
const QString kTypeInt = QStringLiteral("int");
const QString kTypeDouble = QStringLiteral("double");

QString typeKey(const QString &key)
{
    return kTypeBranch + QLatin1Char('/') + key;
}

void storeValue(QSettings &settings, const QString &key, const QVariant &stored)
{
    settings.setValue(key, stored);
    switch (static_cast<int>(stored.type())) {
    case QVariant::Int:
        settings.setValue(typeKey(key), kTypeInt);
        break;
    case QVariant::Double:
        settings.setValue(typeKey(key), kTypeDouble);
        break;
    default:
        settings.remove(typeKey(key));
        break;
    }
}

// The stored value with the type its record names; text that does not parse as that type stays
// text.
QVariant loadValue(QSettings &settings, const QString &key)
{
    const QVariant stored = settings.value(key);
    if (static_cast<int>(stored.type()) != QVariant::String)
        return stored; // this process wrote it, or Qt kept the type itself
    const QString type = settings.value(typeKey(key)).toString();
    bool ok = false;
    if (type == kTypeInt) {
        const int v = stored.toString().toInt(&ok);
        if (ok)
            return QVariant(v);
    } else if (type == kTypeDouble) {
        const double v = stored.toString().toDouble(&ok);
        if (ok)
            return QVariant(v);
    }
    return stored;
}

// The variant's block as a byte view: null when the block is missing or its size word is
// smaller than the payload `need` requires.
const unsigned char *payload(const TavoVariant &value, std::size_t need, std::size_t &size)
{
    if (!value.data)
        return nullptr;
    std::int32_t total = 0;
    std::memcpy(&total, value.data, sizeof total);
    if (total < 4 || static_cast<std::size_t>(total) - 4 < need)
        return nullptr;
    size = static_cast<std::size_t>(total) - 4;
    return static_cast<const unsigned char *>(value.data) + 4;
}

QVariant toQVariant(const TavoVariant &value)
{
    std::size_t size = 0;
    switch (value.type) {
    case TavoVariant::kInt:
        if (const unsigned char *p = payload(value, 4, size)) {
            std::int32_t v;
            std::memcpy(&v, p, sizeof v);
            return QVariant(static_cast<int>(v));
        }
        break;
    case TavoVariant::kDouble:
        if (const unsigned char *p = payload(value, 8, size)) {
            double v;
            std::memcpy(&v, p, sizeof v);
            return QVariant(v);
        }
        break;
    case TavoVariant::kRaw:
        if (const unsigned char *p = payload(value, 8, size))
            return QVariant(QByteArray(reinterpret_cast<const char *>(p), 8));
        break;
    case TavoVariant::kBytes:
        if (const unsigned char *p = payload(value, 0, size))
            return QVariant(QByteArray(reinterpret_cast<const char *>(p), static_cast<int>(size)));
        break;
    case TavoVariant::kWideString:
        if (const unsigned char *p = payload(value, 0, size)) {
            // The text ends at its terminator or at the block's end, whichever comes first.
            const std::size_t count = size / sizeof(wchar_t);
            std::wstring text(count, L'\0');
            std::memcpy(&text[0], p, count * sizeof(wchar_t));
            text.resize(std::wcslen(text.c_str()));
            return QVariant(QString::fromStdWString(text));
        }
        break;
    default:
        break;
    }
    return QVariant();
}

// A block of `payloadSize` bytes after the size word; reuses the variant's block when
// `reuse` allows and it is large enough.
void *makeBlock(TavoVariant &value, std::size_t payloadSize, bool reuse)
{
    const std::size_t total = payloadSize + 4;
    if (total > INT32_MAX)
        return nullptr;
    if (reuse && value.data && _pvMsize(value.data) >= total) {
        const std::int32_t size = static_cast<std::int32_t>(total);
        std::memcpy(value.data, &size, sizeof size);
        return value.data;
    }
    void *block = _pvMalloc(total);
    if (!block)
        return nullptr;
    const std::int32_t size = static_cast<std::int32_t>(total);
    std::memcpy(block, &size, sizeof size);
    _pvFree(value.data);
    value.data = block;
    return block;
}

int fromQVariant(const QVariant &stored, TavoVariant &value)
{
    switch (static_cast<int>(stored.type())) {
    case QVariant::Int:
    case QVariant::LongLong: {
        void *block = makeBlock(value, 4, value.type == TavoVariant::kInt);
        if (!block)
            return kFailed;
        const std::int32_t v = static_cast<std::int32_t>(stored.toLongLong());
        std::memcpy(static_cast<char *>(block) + 4, &v, sizeof v);
        value.type = TavoVariant::kInt;
        return kOk;
    }
    case QVariant::Double: {
        void *block = makeBlock(value, 8, value.type == TavoVariant::kDouble);
        if (!block)
            return kFailed;
        const double v = stored.toDouble();
        std::memcpy(static_cast<char *>(block) + 4, &v, sizeof v);
        value.type = TavoVariant::kDouble;
        return kOk;
    }
    case QVariant::String: {
        const std::wstring text = stored.toString().toStdWString();
        void *block = makeBlock(value, (text.size() + 1) * sizeof(wchar_t), false);
        if (!block)
            return kFailed;
        std::memcpy(static_cast<char *>(block) + 4, text.c_str(),
                    (text.size() + 1) * sizeof(wchar_t));
        value.type = TavoVariant::kWideString;
        return kOk;
    }
    case QVariant::ByteArray: {
        const QByteArray bytes = stored.toByteArray();
        if (bytes.isEmpty()) {
            _pvFree(value.data);
            value.data = nullptr;
        } else {
            void *block = makeBlock(value, static_cast<std::size_t>(bytes.size()), false);
            if (!block)
                return kFailed;
            std::memcpy(static_cast<char *>(block) + 4, bytes.constData(),
                        static_cast<std::size_t>(bytes.size()));
        }
        value.type = TavoVariant::kBytes;
        return kOk;
    }
    default:
        return kOk; // a kind the variant cannot carry leaves it as it was
    }
}

} // namespace

// ---- Iterators: enumeration is not supported ---------------------------------------------------

int MorvaConfig::ItemIterator::step()
{
    if (m_index < 0 || m_index >= m_count)
        return kAtEnd;
    ++m_index;
    return kOk;
}

int MorvaConfig::ItemIterator::name(wchar_t *, int) const
{
    return kAtEnd;
}

int MorvaConfig::ValueIterator::step()
{
    if (m_index < 0 || m_index >= m_count)
        return kAtEnd;
    ++m_index;
    return kOk;
}

int MorvaConfig::ValueIterator::key(wchar_t *, int) const
{
    return kAtEnd;
}

int MorvaConfig::ValueIterator::value(TavoVariant &) const
{
    return kFailed;
}

int MorvaConfig::ValueIterator::setValue(const TavoVariant &)
{
    return kAtEnd;
}

// ---- MorvaConfig ------------------------------------------------------------------------------

MorvaConfig::MorvaConfig() : m_pSettings(pvuinfo::newUserSettings()) {}

MorvaConfig::~MorvaConfig()
{
    delete m_pSettings;
}

bool MorvaConfig::isItemExist(int path, const wchar_t *item)
{
    QString group, name;
    if (!keyPath(path, item, false, group, name))
        return false;
    m_pSettings->beginGroup(group);
    const bool exists = !m_pSettings->childKeys().isEmpty();
    m_pSettings->endGroup();
    return exists;
}

int MorvaConfig::getValue(int path, const wchar_t *item, TavoVariant &value)
{
    QString group, name;
    if (!keyPath(path, item, true, group, name) || name.isEmpty())
        return kFailed;
    const QVariant stored = loadValue(*m_pSettings, joinKey(group, name));
    if (!stored.isValid())
        return kFailed;
    return fromQVariant(stored, value);
}

int MorvaConfig::setValue(int path, const wchar_t *item, const TavoVariant &value)
{
    QString group, name;
    if (!keyPath(path, item, true, group, name) || name.isEmpty())
        return kFailed;
    storeValue(*m_pSettings, joinKey(group, name), toQVariant(value));
    return kOk;
}

int MorvaConfig::addItem(int path, const wchar_t *item)
{
    std::wstring base;
    return baseKey(path, base) ? kOk : kFailed;
}

int MorvaConfig::addValue(int path, const wchar_t *item, const wchar_t *key,
                          const TavoVariant &value)
{
    QString group, unused;
    if (!keyPath(path, item, false, group, unused))
        return kFailed;
    const QString name = pvuinfo::settingsKey(QString::fromWCharArray(key ? key : L""));
    if (name.isEmpty())
        return kFailed;
    const QVariant stored = value.type == TavoVariant::kRaw ? QVariant() : toQVariant(value);
    storeValue(*m_pSettings, joinKey(group, name), stored);
    return kOk;
}

int MorvaConfig::removeItem(int, const wchar_t *)
{
    return kFailed;
}

int MorvaConfig::removeValue(int, const wchar_t *)
{
    return kFailed;
}

int MorvaConfig::findItem(int, const wchar_t *, ItemIterator &)
{
    return kFailed;
}

int MorvaConfig::findItem(int, const wchar_t *, ValueIterator &)
{
    return kFailed;
}

int MorvaConfig::getValue(const ItemIterator &, const wchar_t *, TavoVariant &)
{
    return kFailed;
}

int MorvaConfig::setValue(const ItemIterator &, const wchar_t *, const TavoVariant &)
{
    return kFailed;
}

MorvaConfig *tavoConfig()
{
    // Built on first use rather than at load, so that nothing touches the settings store before
    // the program has set up its environment.
    static MorvaConfig config;
    return &config;
}
