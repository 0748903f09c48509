// The fleet intake program's table of source types by extension.
#include "capture/sourcetypes.h"

#include <cstring>
#include <string>

#include "kernel/pathname.h"

namespace {

struct TypeRow {
    const char* ext;
    TFISourceType type;
};

// In the order the look-up goes; the empty extension is a header.
const TypeRow kTypes[] = {{".zcp", TFISourceType::Project}, {".dsp", TFISourceType::DevStudio},
    {"", TFISourceType::Header}, {".h", TFISourceType::Header}, {".bh", TFISourceType::Header},
    {".mh", TFISourceType::Header}, {".hh", TFISourceType::Header}, {".hpp", TFISourceType::Header},
    {".hxx", TFISourceType::Header}, {".ids", TFISourceType::Header}, {".c", TFISourceType::Source},
    {".bc", TFISourceType::Source}, {".mc", TFISourceType::Source}, {".cc", TFISourceType::Source},
    {".cpp", TFISourceType::Source}, {".cxx", TFISourceType::Source}, {".gc", TFISourceType::Source},
    {".gcc", TFISourceType::Source}, {".inl", TFISourceType::Source}};

std::string LowerExtension(const char* path)
{
    // Not normalised: the path is the user's, and a backslash in a name
    // found on disk is part of that name.
    TPathname name(path, 0);
    std::string ext = name.Ext();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

}  // namespace

TFISourceType FISourceTypeOf(const char* path)
{
    const std::string ext = LowerExtension(path != nullptr ? path : "");
    for (const TypeRow& row : kTypes)
        if (ext == row.ext)
            return row.type;
    return TFISourceType::Unknown;
}

const char* FISourceTypeName(TFISourceType type)
{
    switch (type) {
    case TFISourceType::Header:
        return "header";
    case TFISourceType::Source:
        return "source";
    case TFISourceType::Project:
        return "Zorvane project";
    case TFISourceType::DevStudio:
        return "Microsoft DevStudio project";
    case TFISourceType::Unknown:
        break;
    }
    return "unknown";
}
