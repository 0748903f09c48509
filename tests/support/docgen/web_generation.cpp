#include "support/docgen/web_generation.h"

namespace {

THTMLOptions Options(const std::string& webDirectory, int updateWeb)
{
    THTMLOptions options;
    options.webDirectory = webDirectory.c_str();
    options.updateWeb = updateWeb;
    return options;
}

}  // namespace

TWebGeneration::TWebGeneration(TSystem& system, const std::string& webDirectory, int updateWeb)
    : options(Options(webDirectory, updateWeb)), engine(&system, nullptr), writer(&system, &engine, &options)
{}

bool TWebGeneration::Run(std::initializer_list<std::pair<const char*, int>> classes)
{
    if (!writer.SetUpWeb())
        return false;
    for (const auto& [name, classType] : classes)
        if (!writer.RegisterClass(name, classType))
            return false;
    return writer.WriteClassList() != 0;
}
