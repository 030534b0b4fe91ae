// The GUI manager of the internal interface layer.

#include "COrelGUIManager.h"

#include "KtCmColor.h"
#include "KtDbColor.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "PvCrtShims.h"
#include "PvFormat.h"
#include "TavoAcquireInput.h"
#include "TavoRtCodes.h"

#include "COrelGUIManagerOnOff.h"
#include "IOrelIOManager.h"
#include "IOrelSysvarManager.h"
#include "OrelInterfaceGetters.h"
#include "OrelManagerUtil.h"
#include "OrelString.h"
#include "TgStringFunctions.h"

namespace {

// The on/off question, from the current string module with these defaults.
constexpr unsigned int kGuiOnOffKeywordsId = 20236;
constexpr unsigned int kGuiOnPromptId = 20237;
constexpr unsigned int kGuiOffPromptId = 20238;
// The capitals mark the shortest accepted abbreviation, and the names after the underscore are the
// global forms, in the same order as the local ones before it.
const wchar_t kGuiOnOffKeywords[] = L"ON OFf Toggle 0 1 _ON OFf Toggle 0 1";
const wchar_t kGuiOnPrompt[] = L"\n%s is currently on:  OFf/Toggle/<On>: ";
const wchar_t kGuiOffPrompt[] = L"\n%s is currently off:  ON/Toggle/<OFf>: ";

// Bits of OSMODE: the one that suspends the running snaps, and the one that alone means none.
constexpr int kGuiOsnapSuspended = 16384;
constexpr int kGuiOsnapNone = 1024;

// The keyword answers of the on/off question.
enum class GuiOnOffAnswer { kOn, kOff, kToggle, kOther };

// Compares without regard to case and takes 1 and 0 as synonyms of on and off. An empty answer, as
// after a cancel or a plain Enter, gives kOther, on which the callers leave the variable alone.
GuiOnOffAnswer guiAnswerOf(const OrelString &answer)
{
    const wchar_t *text = answer.WChar_str();
    if (Tg_stricmp(text, L"TOGGLE") == 0)
        return GuiOnOffAnswer::kToggle;
    if (Tg_stricmp(text, L"ON") == 0 || Tg_stricmp(text, L"1") == 0)
        return GuiOnOffAnswer::kOn;
    if (Tg_stricmp(text, L"OFF") == 0 || Tg_stricmp(text, L"0") == 0)
        return GuiOnOffAnswer::kOff;
    return GuiOnOffAnswer::kOther;
}

// Sets the keyword list and asks the on/off question about shown.
OrelString guiAskOnOff(IOrelIOManager &io, bool on, const wchar_t *shown)
{
    // The list has to be set before the question, because it applies to the next request.
    io.setKeywords(0,
                   orelManagerResourceString(kGuiOnOffKeywordsId, kGuiOnOffKeywords).WChar_str());
    const OrelString format = on ? orelManagerResourceString(kGuiOnPromptId, kGuiOnPrompt)
                                 : orelManagerResourceString(kGuiOffPromptId, kGuiOffPrompt);
    wchar_t prompt[kFormatWorkSize] = {};
    // A prompt that cannot be formatted is asked empty rather than with a half-formatted text.
    if (FormatUtil::outputStringWithFormat(prompt, kFormatWorkSize, format.WChar_str(), shown) < 0)
        prompt[0] = L'\0';
    // Stays empty unless getKeyword succeeds; its status can be dropped because an empty answer
    // already says that nothing was chosen.
    OrelString answer;
    (void)io.getKeyword(prompt, answer);
    return answer;
}

} // namespace

// Reads the variable, asks, then writes the choice. The result is the status of the write when a
// keyword was given, otherwise that of the read.
int orelAskOnOff(IOrelSysvarManager &sysvars, IOrelIOManager &io, const OrelString &name)
{
    int value = 0;
    int status = sysvars.getVar(name.WChar_str(), value, nullptr);
    // A variable that cannot be read counts as off, so the question is still asked.
    if (status != RTNORM)
        value = 0;
    const bool on = value == 1;
    switch (guiAnswerOf(guiAskOnOff(io, on, name.WChar_str()))) {
    case GuiOnOffAnswer::kToggle:
        status = sysvars.setVar(name, value == 0 ? 1 : 0, nullptr, true);
        break;
    case GuiOnOffAnswer::kOn:
        status = sysvars.setVar(name, 1, nullptr, true);
        break;
    case GuiOnOffAnswer::kOff:
        status = sysvars.setVar(name, 0, nullptr, true);
        break;
    case GuiOnOffAnswer::kOther:
        break;
    }
    return status;
}

// One bit of the mask being set is enough to count as on, while switching on sets the whole mask
// and switching off clears it. With mask 4, a value of 5 is shown as on; OFF stores 1, and ON from
// 1 stores 5 again. Bits outside the mask are kept.
int orelAskOnOffBits(IOrelSysvarManager &sysvars, IOrelIOManager &io, const OrelString &name,
                     const OrelString &displayName, int mask)
{
    int value = 0;
    if (sysvars.getVar(name.WChar_str(), value, nullptr) != RTNORM)
        value = 0;
    const bool on = (value & mask) != 0;
    const wchar_t *shown = *displayName.WChar_str() ? displayName.WChar_str() : name.WChar_str();
    const GuiOnOffAnswer answer = guiAnswerOf(guiAskOnOff(io, on, shown));

    // The value changed is the one read after the question, which may have changed it.
    value = 0;
    // This second status replaces the first one and is the result when no keyword was chosen.
    int status = sysvars.getVar(name.WChar_str(), value, nullptr);
    if (status != RTNORM)
        value = 0;
    switch (answer) {
    case GuiOnOffAnswer::kToggle:
        // The direction comes from the state shown in the prompt, the other bits from the fresh
        // value. If the prompt said on, toggling clears the mask even when the bits changed during
        // the question.
        status = sysvars.setVar(name, on ? value & ~mask : value | mask, nullptr, true);
        break;
    case GuiOnOffAnswer::kOn:
        status = sysvars.setVar(name, value | mask, nullptr, true);
        break;
    case GuiOnOffAnswer::kOff:
        status = sysvars.setVar(name, value & ~mask, nullptr, true);
        break;
    case GuiOnOffAnswer::kOther:
        break;
    }
    return status;
}

IOrelGUIManager::~IOrelGUIManager() = default;

COrelGUIManager::COrelGUIManager() = default;

COrelGUIManager::~COrelGUIManager() = default;

int COrelGUIManager::getColorFromUser(ITavoBuildInCommandContext *, KtDbDatabase *,
                                      KtCmColor &color, OrelString *prompt)
{
    TavoAcquireInput input;
    input.setPrompt(prompt ? prompt->WChar_str() : nullptr);
    // Flags 7: a colour index, a true colour or a colour-book colour may be given.
    return input.getColor(color, 7);
}

// Stores a colour under its dictionary key in the database's colour dictionary, which is created
// on first need. Objects opened here are closed on each way out, since one left open for writing
// would block later opens.
int COrelGUIManager::addColorBookEntry(KtDbDatabase *database, KtCmColor &color, bool)
{
    wchar_t key[256] = {};
    color.getDictionaryKey(key);
    // A colour without a key needs no entry and succeeds, even when database is null.
    if (!*key)
        return RTNORM;
    if (!database)
        return RTERROR;

    KtDbObjectId colorsId = database->colorDictionaryId();
    if (colorsId.isNull()) {
        KtDbDictionary *named = nullptr;
        if (ktdbOpenObjectAs(database->namedObjectsDictionaryId(), named, KtDb::kForWrite)
            != Tavo::eOk)
            return RTERROR;
        auto *colors = new KtDbDictionary;
        // Until setAt succeeds the new dictionary belongs to this function and is deleted on
        // failure; afterwards the database owns it and it may only be closed.
        if (named->setAt(L"ACAD_COLOR", colors, colorsId) != Tavo::eOk) {
            delete colors;
            (void)named->close();
            return RTERROR;
        }
        (void)colors->close();
        (void)named->close();
        if (colorsId.isNull())
            return RTERROR;
        // The database finds its colour dictionary through the header's id, not by name.
        KtDbSystemInternals::getImpDatabase(database)->setColorDictionaryId(colorsId);
    }

    KtDbDictionary *colors = nullptr;
    if (ktdbOpenObjectAs(colorsId, colors, KtDb::kForWrite) != Tavo::eOk)
        return RTERROR;
    auto *entry = new KtDbColor;
    (void)entry->setColor(color);
    color.getDictionaryKey(key);
    // Upper case gives names that differ only in letter case the same key.
    _wcsupr_s(key, sizeof(key) / sizeof(key[0]));
    KtDbObjectId entryId;
    if (colors->setAt(key, entry, entryId) != Tavo::eOk) {
        // The dictionary did not take the object: it is nobody's but ours.
        delete entry;
        (void)colors->close();
        return RTERROR;
    }
    (void)entry->close();
    (void)colors->close();
    return RTNORM;
}

int COrelGUIManager::setOnOff(const OrelString &name)
{
    IOrelSysvarManager *sysvars = getSysvarManager();
    IOrelIOManager *io = getIOManagerInterface();
    // Both managers are needed before anything is asked, so a missing one leaves the variable and
    // the command line untouched.
    if (!sysvars || !io)
        return RTERROR;
    return orelAskOnOff(*sysvars, *io, name);
}

int COrelGUIManager::setOnOff(const OrelString &name, const OrelString &displayName, int mask)
{
    IOrelSysvarManager *sysvars = getSysvarManager();
    IOrelIOManager *io = getIOManagerInterface();
    if (!sysvars || !io)
        return RTERROR;
    return orelAskOnOffBits(*sysvars, *io, name, displayName, mask);
}

// Flips the given snap bits in OSMODE instead of storing them, so the same call twice restores the
// bits; 0 switches the running snaps off. With OSMODE 16387 and modes 2, the suspend bit is
// stripped to leave 3, and 3 ^ 2 stores 1.
int COrelGUIManager::setOsmode(int modes)
{
    IOrelSysvarManager *sysvars = getSysvarManager();
    if (!sysvars)
        return RTNORM;
    int value = 0;
    (void)sysvars->getVar(L"OSMODE", value, nullptr);
    value &= ~kGuiOsnapSuspended;
    int next = 0;
    if (modes != 0) {
        next = value ^ modes;
        // The bit that alone means no snaps is normalised to 0: 1025 with modes 1 gives 1024,
        // which is stored as 0.
        if (next == kGuiOsnapNone)
            next = 0;
    }
    (void)sysvars->setVar(OrelString(L"OSMODE"), next, nullptr, true);
    return RTNORM;
}
