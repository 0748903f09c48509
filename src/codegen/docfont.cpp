#include "codegen/docfont.h"

#include "kernel/fmtbuf.h"
#include "kernel/literals.h"
#include "kernel/vectors.h"

namespace {

// A whole part read as a number: the parser must consume all of it.
template <class T> int ParseWhole(const char* part, T& value)
{
    String text(part);
    text.Trim();
    const char* cursor = text;
    T parsed = value;
    if (!SceParseNumber(cursor, parsed) || *cursor != '\0')
        return 0;
    value = parsed;
    return 1;
}

}  // namespace

TDocumentFont::TDocumentFont()
{
    Reset();
}

TDocumentFont::~TDocumentFont() = default;

void TDocumentFont::Reset()
{
    Family = "swiss";
    FaceName = "MS Sans Serif";
    PointSize = 10;
    Color = 0;
}

void TDocumentFont::Unparse(TFmtBuf& out) const
{
    // The names are streamed, not formatted: `Printf` cuts a text at its
    // scratch size, and a long face name would lose the fields after it.
    out << FaceName.c_str() << ',' << Family.c_str() << ',';
    out.Printf("%d,0x%06x", static_cast<int>(PointSize), static_cast<unsigned>(Color));
}

int TDocumentFont::Parse(const char* text)
{
    TArgv parts;
    int count = parts.Split(text, ',');
    if (count < 2 || count > 4)
        return 0;
    FaceName = parts[0];
    FaceName.Trim();
    Family = parts[1];
    Family.Trim();
    if (count >= 3 && !ParseWhole(parts[2], PointSize))
        return 0;
    if (count >= 4 && !ParseWhole(parts[3], Color))
        return 0;
    return 1;
}
