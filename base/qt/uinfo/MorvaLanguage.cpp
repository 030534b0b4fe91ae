// Product languages.

#include "MorvaLanguage.h"

#include "PvHeap.h"

namespace {

struct LanguageName
{
    const wchar_t *shortName;
    const wchar_t *globalName;
};

// The position in the table is the language index, so the order must not change:
// MorvaProduct::language() tries indexes 0 to 14 and falls back to 13, "zh-CN". A new row at the
// end is found there only when that loop's bound grows too.
const LanguageName kLanguages[] = {
        {L"cs-CZ", L"Czech"},
        {L"de-DE", L"German"},
        {L"en-US", L"English"},
        {L"es-ES", L"Spanish"},
        {L"fr-FR", L"French"},
        {L"hu-HU", L"Hungarian"},
        {L"it-IT", L"Italian"},
        {L"ja-JP", L"Japanese"},
        {L"ko-KR", L"Korean"},
        {L"pl-PL", L"Polish"},
        {L"pt-BR", L"Portuguese"},
        {L"ru-RU", L"Russian"},
        {L"tr-TR", L"Turkish"},
        {L"zh-CN", L"Simplified Chinese"},
        {L"zh-TW", L"Traditional Chinese"},
};

const wchar_t kUnknown[] = L"unknown";

const LanguageName *entry(int index)
{
    if (index < 0 || index >= static_cast<int>(sizeof kLanguages / sizeof kLanguages[0]))
        return nullptr;
    return &kLanguages[index];
}

} // namespace

MorvaLanguage::MorvaLanguage(int index) : m_index(index), m_pLocalName(nullptr)
{
    // setLocalName frees the pointer it replaces, so m_pLocalName has to be null before this call.
    setLocalName(shortName());
}

MorvaLanguage::MorvaLanguage(const MorvaLanguage &other)
    : m_index(other.m_index), m_pLocalName(nullptr)
{
    // Takes the other object's local name, not the short name, so a null local name stays null in
    // the copy.
    setLocalName(other.m_pLocalName);
}

MorvaLanguage &MorvaLanguage::operator=(const MorvaLanguage &other)
{
    if (this != &other) {
        m_index = other.m_index;
        setLocalName(other.m_pLocalName);
    }
    return *this;
}

MorvaLanguage::~MorvaLanguage()
{
    _pvStrdupFree(m_pLocalName);
}

const wchar_t *MorvaLanguage::shortName() const
{
    const LanguageName *e = entry(m_index);
    return e ? e->shortName : kUnknown;
}

const wchar_t *MorvaLanguage::globalName() const
{
    const LanguageName *e = entry(m_index);
    return e ? e->globalName : kUnknown;
}

void MorvaLanguage::_refreashLocal()
{
    setLocalName(shortName());
}

void MorvaLanguage::setLocalName(const wchar_t *name)
{
    // The copy is made before the old text is freed, so `name` may point at m_pLocalName itself. A
    // null or empty name leaves no local name.
    wchar_t *copy = name && name[0] ? _pvStrdup(name) : nullptr;
    _pvStrdupFree(m_pLocalName);
    m_pLocalName = copy;
}
