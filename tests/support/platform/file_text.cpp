/*
 * Moves whole files between disk and strings byte for byte, and builds on that the golden-file
 * comparison and a second reading of INI files by a Python child process. Errors are not reported
 * on the way, so a test notices them in the text it compares.
 */
#include "support/platform/file_text.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "support/platform/program_run.h"

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // A bare file name has an empty parent, and there is nothing to create for it. The error code
    // keeps a failure from throwing.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<std::string> TextLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // "a\n\nb\n" gives "a", "" and "b"; a carriage return stays in its line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string GoldenText(const std::string& path, const std::string& actual)
{
    // Only the presence of the variable counts, so even the value 0 turns rewriting on.
    if (std::getenv("ZRVN_UPDATE_GOLDENS") != nullptr)
        WriteText(path, actual);
    return ReadText(path);
}

std::string ReadWithConfigParser(const std::string& path)
{
    static const char* const kScript = "import configparser, sys\n"
                                       "cp = configparser.ConfigParser(interpolation=None)\n"
                                       "cp.optionxform = str\n"
                                       "with open(sys.argv[1], encoding='utf-8') as f:\n"
                                       "    cp.read_file(f)\n"
                                       "for s in cp.sections():\n"
                                       "    for k, v in cp.items(s, raw=True):\n"
                                       "        print(s + '|' + k + '|' + v)\n";
    // A Python traceback arrives on the error stream, so joining both makes the complaint part of
    // the compared text.
    TProgramResult r = RunProgram("/usr/bin/python3", {"-c", kScript, path});
    return r.output + r.errors;
}
