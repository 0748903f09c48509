// A font of the documentation styles: family, face name, point size and
// colour, with the text form in which the documentation options store it.
//
// The text form is "face,family,size,colour", the colour written as "0x" and
// six lower-case hexadecimal digits ("MS Sans Serif,swiss,10,0x000000").
// `Parse` reads two to four of those parts; the size and colour are optional.
#pragma once

#include "kernel/string.h"
#include "kernel/types.h"

class TFmtBuf;

class TDocumentFont {
public:
    TDocumentFont();
    TDocumentFont(const TDocumentFont&) = default;
    TDocumentFont& operator=(const TDocumentFont&) = default;
    virtual ~TDocumentFont();

    // Writes the text form.
    void Unparse(TFmtBuf& out) const;
    // Reads a text form of 2 to 4 parts separated by ","; any other count
    // answers 0 and changes nothing. Face and family are taken trimmed of
    // blanks; a size or colour that is not a whole number (or has characters
    // after it) answers 0, the parts before it staying set.
    int Parse(const char* text);
    // "swiss", "MS Sans Serif", 10 points, colour 0.
    void Reset();

    String Family;
    String FaceName;
    LONG32 PointSize = 10;
    ULONG32 Color = 0;
};
