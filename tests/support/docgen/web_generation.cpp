#include "support/docgen/web_generation.h"

#include "docgen/webtoolbox.h"
#include "support/platform/file_text.h"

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

int RunWebOverDx(TSystem& system, const std::string& file, const std::string& dx, const std::string& webDirectory,
    int updateWeb, TStatusDialog* progress, int* status)
{
    WriteText(file, dx);
    THTMLOptions options = Options(webDirectory, updateWeb);
    TDocgenWebToolbox toolbox(&system);
    const int result = toolbox.GenHTML(file.c_str(), &options, 1, progress, 0);
    if (status != nullptr)
        *status = toolbox.Status();
    return result;
}
