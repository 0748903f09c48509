// A ClassWizard region comment ("//{{AFX_MSG(CMyView)", "//}}AFX_MSG") read
// into its parts: the region code of its word, whether it opens or closes
// the region, whether it closes on its own line ("//{{AFX_INSERT_LOCATION}}")
// and the class and second arguments in its parentheses.
//
// The capture symbol table keeps one region object: an opening comment leaves
// it open until the next closing comment, and the declarations read while it
// is open take their MFC member and data types from its code. A failed parse
// leaves the object reset. One thread.
#pragma once

#include "kernel/string.h"

class TClassWizardRegion {
public:
    // The region codes, by the word after "{{" or "}}".
    enum CODE : int {
        AfxData = 0,
        AfxDataInit = 1,
        AfxDataMap = 2,
        AfxDispatch = 3,
        AfxDispatchMap = 4,
        AfxEvent = 5,
        AfxEventMap = 6,
        AfxField = 7,
        AfxFieldInit = 8,
        AfxFieldMap = 9,
        AfxInsertLocation = 10,
        AfxMsg = 11,
        AfxMsgMap = 12,
        NoDependencies = 13,
        AfxVirtual = 14,
        Other = 255
    };
    // The flag word: the code in the low byte, then these bits.
    static constexpr unsigned kCodeMask = 0xFF;
    static constexpr unsigned kOpening = 0x100;
    static constexpr unsigned kClosing = 0x200;
    static constexpr unsigned kClosedOnLine = 0x400;  // "}}" after the opening word
    static constexpr unsigned kTwoArguments = 0x4000;
    static constexpr unsigned kArgumentList = 0x8000;

    // The code of a region word; 255 for a word not in the table.
    static int CodeOfWord(const char* word);
    // Codes whose regions are kept as one block of text, not parsed: the
    // dispatch and event regions and every unknown word.
    static int IsCustomCodeType(int code);

    // Reads `text` (trimmed first and kept whole); 0 when it is no region
    // comment, and then the object is reset.
    int Parse(const char* text);
    void Reset();

    unsigned GetFlags() const { return flags; }
    int GetCode() const { return static_cast<int>(flags & kCodeMask); }
    int IsOpening() const { return (flags & kOpening) != 0; }
    int IsClosing() const { return (flags & kClosing) != 0; }
    int IsClosedOnLine() const { return (flags & kClosedOnLine) != 0; }
    int HasArgumentList() const { return (flags & kArgumentList) != 0; }
    int HasTwoArguments() const { return (flags & kTwoArguments) != 0; }
    // An opening comment read and no closing one since.
    int IsOpen() const { return IsOpening() && !IsClosedOnLine(); }
    const String& GetText() const { return text; }
    const String& GetClassArgument() const { return classArgument; }
    const String& GetSecondArgument() const { return secondArgument; }

private:
    int ParseText();
    // The characters from the read position up to one of `stops` (or the
    // end), trimmed; the read position stops on that character.
    String ReadUpTo(const char* stops);
    char Current() const { return text.c_str()[position]; }

    String text;
    String classArgument;
    String secondArgument;
    unsigned flags = 0;
    int position = 0;
};
