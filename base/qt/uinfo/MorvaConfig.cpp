// The process-wide configuration store.

#include "MorvaConfig.h"

#include "PvHeap.h"
#include "PvSettingsPath.h"
#include "PvUInfoText.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSettings>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kAtEnd = 4;
constexpr std::size_t kMaxText = 1023;
// A longer profile name would leave too little of the key-path limit for the profile's settings.
constexpr std::size_t kMaxProfileName = 255;

QVariant loadValue(QSettings &settings, const QString &key);

// The key of the profile list, whose own value names the current profile.
std::wstring profilesKey()
{
    return std::wstring(pvuinfo::kVersion) + L"\\" + pvuinfo::kLanguageName + L"\\Profiles";
}

// The profile whose settings path 4 names: the text stored as the profile list's own value, or
// "Default" while none is stored or the text names no single key below the list.
std::wstring currentProfile(QSettings &settings)
{
    const QVariant stored =
            loadValue(settings, pvuinfo::settingsKey(QString::fromStdWString(profilesKey())));
    if (static_cast<int>(stored.type()) != QVariant::String)
        return pvuinfo::kProfileName;
    std::wstring name = stored.toString().toStdWString();
    // The name ends at a terminator inside the text, as every reader of the text sees it.
    name.resize(std::wcslen(name.c_str()));
    if (name.empty() || name.size() > kMaxProfileName
        || name.find_first_of(L"\\/") != std::wstring::npos)
        return pvuinfo::kProfileName;
    return name;
}

bool baseKey(QSettings &settings, int path, std::wstring &key)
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
        key = profilesKey();
        return true;
    case MorvaConfig::PathCurrentProfile:
        // Each profile keeps its own settings: switching profiles switches this key.
        key = profilesKey() + L"\\" + currentProfile(settings);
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

// An item split into its folder and value name. With `splitName` the item's last level is the
// value name; otherwise the whole item is the folder. False for an over-long item.
bool splitItem(const wchar_t *item, bool splitName, std::wstring &folder, std::wstring &valueName)
{
    const std::wstring text = item ? item : L"";
    if (text.size() > kMaxText)
        return false;
    folder = stripBackslashes(text);
    valueName.clear();
    if (splitName) {
        const std::size_t slash = folder.rfind(L'\\');
        valueName = slash == std::wstring::npos ? folder : folder.substr(slash + 1);
        folder = slash == std::wstring::npos ? std::wstring()
                                             : stripBackslashes(folder.substr(0, slash));
    }
    return true;
}

// The settings group of a registry-style base key and a folder below it.
bool groupOf(const std::wstring &base, const std::wstring &folder, QString &group)
{
    std::wstring full = base;
    if (!folder.empty())
        full = base.empty() ? folder : L"\\" + base + L"\\" + folder;
    else if (!base.empty())
        full = L"\\" + base;
    if (full.size() > kMaxText)
        return false;
    group = pvuinfo::settingsKey(QString::fromStdWString(full));
    return true;
}

// The settings key of a path and an item. With `splitName` the item's last level is the value
// name; otherwise the whole item is the folder.
bool keyPath(QSettings &settings, int path, const wchar_t *item, bool splitName, QString &group,
             QString &name)
{
    std::wstring base;
    if (!baseKey(settings, path, base))
        return false;
    std::wstring folder, valueName;
    if (!splitItem(item, splitName, folder, valueName) || !groupOf(base, folder, group))
        return false;
    name = QString::fromStdWString(valueName);
    return true;
}

// The settings key of an item below a group the store already named (an iterator's entry).
bool keyPathBelow(const QString &parent, const wchar_t *item, QString &group, QString &name)
{
    std::wstring folder, valueName;
    if (!splitItem(item, true, folder, valueName))
        return false;
    group = parent;
    const QString sub = pvuinfo::settingsKey(QString::fromStdWString(folder));
    if (!sub.isEmpty())
        group = group.isEmpty() ? sub : group + QLatin1Char('/') + sub;
    if (static_cast<std::size_t>(group.size()) > kMaxText)
        return false;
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

// ---- Iterators ---------------------------------------------------------------------------------

namespace {

int stepOver(int &index, std::size_t count)
{
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        return kAtEnd;
    ++index;
    return static_cast<std::size_t>(index) < count ? kOk : kAtEnd;
}

int copyName(const std::vector<std::wstring> &names, int index, wchar_t *buffer, int size)
{
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        return kAtEnd;
    const std::wstring &name = names[static_cast<std::size_t>(index)];
    if (!buffer || size <= 0 || name.size() >= static_cast<std::size_t>(size))
        return kFailed;
    std::wmemcpy(buffer, name.c_str(), name.size() + 1);
    return kOk;
}

std::vector<std::wstring> toNames(const QStringList &list)
{
    std::vector<std::wstring> names;
    names.reserve(static_cast<std::size_t>(list.size()));
    for (const QString &name : list)
        names.push_back(name.toStdWString());
    return names;
}

QString entryKey(const std::wstring &group, const std::wstring &name)
{
    return joinKey(QString::fromStdWString(group), QString::fromStdWString(name));
}

// The sub-keys (child groups) or the values (child keys) directly in group.
std::vector<std::wstring> namesIn(QSettings &settings, const QString &group, bool subKeys)
{
    settings.beginGroup(group);
    QStringList names = subKeys ? settings.childGroups() : settings.childKeys();
    settings.endGroup();
    if (subKeys && group.isEmpty())
        names.removeAll(kTypeBranch);
    return toNames(names);
}

// The settings key of `key` below the entry at index of an iterator over group: kOk, kAtEnd past
// the end, kFailed for a key that names no value.
int keyBelowEntry(const std::wstring &group, const std::vector<std::wstring> &names, int index,
                  const wchar_t *key, QString &full)
{
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        return kAtEnd;
    QString below, name;
    if (!keyPathBelow(entryKey(group, names[static_cast<std::size_t>(index)]), key, below, name)
        || name.isEmpty())
        return kFailed;
    full = joinKey(below, name);
    return kOk;
}

// Reads the value under key into the variant: kOk, kFailed when none is stored.
int readStored(QSettings &settings, const QString &key, TavoVariant &value)
{
    const QVariant stored = loadValue(settings, key);
    if (!stored.isValid())
        return kFailed;
    return fromQVariant(stored, value);
}

// Removes the value under key alone: QSettings' remove also takes every setting below the key,
// which in a registry-style store belongs to the sub-key of the same name.
void removeValueOnly(QSettings &settings, const QString &key)
{
    QList<QPair<QString, QVariant>> below;
    settings.beginGroup(key);
    const QStringList keys = settings.allKeys();
    for (const QString &k : keys)
        below.append({k, settings.value(k)});
    settings.endGroup();
    settings.remove(key);
    for (const auto &entry : below)
        settings.setValue(key + QLatin1Char('/') + entry.first, entry.second);
}

} // namespace

int MorvaConfig::ItemIterator::step()
{
    return stepOver(m_index, m_names.size());
}

int MorvaConfig::ItemIterator::name(wchar_t *buffer, int size) const
{
    return copyName(m_names, m_index, buffer, size);
}

int MorvaConfig::ValueIterator::step()
{
    return stepOver(m_index, m_names.size());
}

int MorvaConfig::ValueIterator::key(wchar_t *buffer, int size) const
{
    return copyName(m_names, m_index, buffer, size);
}

int MorvaConfig::ValueIterator::value(TavoVariant &value) const
{
    if (!m_pConfig || m_index < 0 || static_cast<std::size_t>(m_index) >= m_names.size())
        return kAtEnd;
    return readStored(*m_pConfig->m_pSettings,
                      entryKey(m_group, m_names[static_cast<std::size_t>(m_index)]), value);
}

int MorvaConfig::ValueIterator::setValue(const TavoVariant &value)
{
    if (!m_pConfig || m_index < 0 || static_cast<std::size_t>(m_index) >= m_names.size())
        return kAtEnd;
    storeValue(*m_pConfig->m_pSettings,
               entryKey(m_group, m_names[static_cast<std::size_t>(m_index)]), toQVariant(value));
    return kOk;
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
    if (!keyPath(*m_pSettings, path, item, false, group, name))
        return false;
    m_pSettings->beginGroup(group);
    const bool exists = !m_pSettings->childKeys().isEmpty();
    m_pSettings->endGroup();
    return exists;
}

int MorvaConfig::getValue(int path, const wchar_t *item, TavoVariant &value)
{
    QString group, name;
    if (!keyPath(*m_pSettings, path, item, true, group, name) || joinKey(group, name).isEmpty())
        return kFailed;
    return readStored(*m_pSettings, joinKey(group, name), value);
}

int MorvaConfig::setValue(int path, const wchar_t *item, const TavoVariant &value)
{
    QString group, name;
    if (!keyPath(*m_pSettings, path, item, true, group, name) || joinKey(group, name).isEmpty())
        return kFailed;
    storeValue(*m_pSettings, joinKey(group, name), toQVariant(value));
    return kOk;
}

int MorvaConfig::addItem(int path, const wchar_t *item)
{
    std::wstring base;
    return baseKey(*m_pSettings, path, base) ? kOk : kFailed;
}

int MorvaConfig::addValue(int path, const wchar_t *item, const wchar_t *key,
                          const TavoVariant &value)
{
    QString group, unused;
    if (!keyPath(*m_pSettings, path, item, false, group, unused))
        return kFailed;
    const QString name = pvuinfo::settingsKey(QString::fromWCharArray(key ? key : L""));
    if (name.isEmpty())
        return kFailed;
    const QVariant stored = value.type == TavoVariant::kRaw ? QVariant() : toQVariant(value);
    storeValue(*m_pSettings, joinKey(group, name), stored);
    return kOk;
}

int MorvaConfig::removeItem(int path, const wchar_t *item)
{
    QString group, unused;
    if (!keyPath(*m_pSettings, path, item, false, group, unused))
        return kFailed;
    // An empty group would be the whole store, which no path names.
    if (group.isEmpty())
        return kFailed;
    // QSettings' remove also takes the value of the key's own name, which belongs to the key
    // above; it is put back.
    const QVariant own = m_pSettings->value(group);
    const QVariant ownType = m_pSettings->value(typeKey(group));
    m_pSettings->remove(group);
    m_pSettings->remove(typeKey(group));
    if (own.isValid())
        m_pSettings->setValue(group, own);
    if (ownType.isValid())
        m_pSettings->setValue(typeKey(group), ownType);
    return kOk;
}

int MorvaConfig::removeValue(int path, const wchar_t *item)
{
    QString group, name;
    if (!keyPath(*m_pSettings, path, item, true, group, name) || joinKey(group, name).isEmpty())
        return kFailed;
    const QString key = joinKey(group, name);
    removeValueOnly(*m_pSettings, key);
    removeValueOnly(*m_pSettings, typeKey(key));
    return kOk;
}

int MorvaConfig::findItem(int path, const wchar_t *item, ItemIterator &it)
{
    QString group, unused;
    if (!keyPath(*m_pSettings, path, item, false, group, unused))
        return kFailed;
    it.m_group = group.toStdWString();
    it.m_names = namesIn(*m_pSettings, group, true);
    it.m_index = 0;
    return kOk;
}

int MorvaConfig::findItem(int path, const wchar_t *item, ValueIterator &it)
{
    QString group, unused;
    if (!keyPath(*m_pSettings, path, item, false, group, unused))
        return kFailed;
    it.m_pConfig = this;
    it.m_group = group.toStdWString();
    it.m_names = namesIn(*m_pSettings, group, false);
    it.m_index = 0;
    return kOk;
}

int MorvaConfig::getValue(const ItemIterator &it, const wchar_t *key, TavoVariant &value)
{
    QString full;
    const int found = keyBelowEntry(it.m_group, it.m_names, it.m_index, key, full);
    return found == kOk ? readStored(*m_pSettings, full, value) : found;
}

int MorvaConfig::setValue(const ItemIterator &it, const wchar_t *key, const TavoVariant &value)
{
    QString full;
    const int found = keyBelowEntry(it.m_group, it.m_names, it.m_index, key, full);
    if (found == kOk)
        storeValue(*m_pSettings, full, toQVariant(value));
    return found;
}

MorvaConfig *tavoConfig()
{
    // Built on first use rather than at load, so that nothing touches the settings store before
    // the program has set up its environment.
    static MorvaConfig config;
    return &config;
}
