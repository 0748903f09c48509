/*
 * Splits a one-line "//{{" or "//}}" comment into a region code, flag bits and up to two
 * arguments. Parse stores the trimmed text and ParseText walks it once from left to right, with
 * `position` as the cursor that ReadUpTo and Current share. The word is looked up in a fixed
 * table, and its code shares one integer with the flag bits. ParseText fills the fields as it
 * goes, so Parse resets them again when a later part does not fit.
 */
#include "capture/cwizregion.h"

#include <cstring>

namespace {

struct RegionWord {
    const char* word;
    int code;
};

const RegionWord kRegionWords[] = {
    {"AFX_DATA", TClassWizardRegion::AfxData},
    {"AFX_DATA_INIT", TClassWizardRegion::AfxDataInit},
    {"AFX_DATA_MAP", TClassWizardRegion::AfxDataMap},
    {"AFX_DISP", TClassWizardRegion::AfxDispatch},
    {"AFX_DISPATCH", TClassWizardRegion::AfxDispatch},
    {"AFX_DISP_MAP", TClassWizardRegion::AfxDispatchMap},
    {"AFX_DISPATCH_MAP", TClassWizardRegion::AfxDispatchMap},
    {"AFX_EVENT", TClassWizardRegion::AfxEvent},
    {"AFX_EVENT_MAP", TClassWizardRegion::AfxEventMap},
    {"AFX_FIELD", TClassWizardRegion::AfxField},
    {"AFX_FIELD_INIT", TClassWizardRegion::AfxFieldInit},
    {"AFX_FIELD_MAP", TClassWizardRegion::AfxFieldMap},
    {"AFX_INSERT_LOCATION", TClassWizardRegion::AfxInsertLocation},
    {"AFX_MSG", TClassWizardRegion::AfxMsg},
    {"AFX_MSG_MAP", TClassWizardRegion::AfxMsgMap},
    {"NO_DEPENDENCIES", TClassWizardRegion::NoDependencies},
    {"AFX_VIRTUAL", TClassWizardRegion::AfxVirtual},
};

}  // namespace

int TClassWizardRegion::CodeOfWord(const char* word)
{
    for (const RegionWord& entry : kRegionWords) {
        if (std::strcmp(entry.word, word) == 0)
            return entry.code;
    }
    return Other;
}

int TClassWizardRegion::IsCustomCodeType(int code)
{
    // Relies on the codes 3 to 6 staying next to each other in the enumeration.
    return (code >= AfxDispatch && code <= AfxEventMap) || code == Other;
}

void TClassWizardRegion::Reset()
{
    text = String();
    classArgument = String();
    secondArgument = String();
    flags = 0;
    position = 0;
}

int TClassWizardRegion::Parse(const char* comment)
{
    Reset();
    text = comment != nullptr ? comment : "";
    text.Trim(TrimBoth);
    if (!ParseText()) {
        Reset();
        return 0;
    }
    return 1;
}

String TClassWizardRegion::ReadUpTo(const char* stops)
{
    const int start = position;
    // The end test comes first because strchr also finds the terminating zero of `stops`.
    while (Current() != '\0' && std::strchr(stops, Current()) == nullptr)
        ++position;
    String part = text(start, static_cast<unsigned>(position - start));
    part.Trim(TrimBoth);
    return part;
}

int TClassWizardRegion::ParseText()
{
    if (std::strncmp(text, "//", 2) != 0)
        return 0;
    position = 2;
    if (std::strncmp(text.c_str() + position, "{{", 2) == 0)
        flags = kOpening;
    else if (std::strncmp(text.c_str() + position, "}}", 2) == 0)
        flags = kClosing;
    else
        return 0;
    position += 2;
    // The word is not trimmed: a blank before "(" makes it unknown.
    const int wordStart = position;
    while (Current() != '\0' && Current() != '(' && Current() != '}')
        ++position;
    // Codes fit the low byte, so they never touch the bits above: "//{{AFX_MSG(CMyView)" gives
    // 0x100 | 11 = 0x10B here and 0x810B once the list is read.
    flags |= static_cast<unsigned>(CodeOfWord(text(wordStart, static_cast<unsigned>(position - wordStart))));
    if (Current() == '(') {
        ++position;
        classArgument = ReadUpTo(",)");
        if (Current() == ',') {
            ++position;
            // Stops only at ")", so "(A, B, C)" gives "B, C" as the second argument.
            secondArgument = ReadUpTo(")");
            flags |= kTwoArguments;
        }
        if (Current() != ')')
            return 0;
        ++position;
        flags |= kArgumentList;
    }
    if (std::strncmp(text.c_str() + position, "}}", 2) == 0) {
        position += 2;
        flags |= kClosedOnLine;
    }
    // Text left over after the parts makes the whole comment fail.
    return Current() == '\0';
}
