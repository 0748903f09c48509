#include "benchrepo.h"

#include <fstream>
#include <sstream>

#include "kernel/esp.h"
#include "kernel/linereader.h"
#include "model/dxreader.h"
#include "model/updateengine.h"

std::string Why(const ESP& esp)
{
    std::string text = "status " + std::to_string(esp.Status());
    if (esp.LocMsg())
        text += std::string(" at ") + esp.LocMsg();
    if (esp.DiagMsg())
        text += std::string(": ") + esp.DiagMsg();
    return text;
}

bool Import(TSystem& system, TZorvaneDatabase& db, const char* file, std::string& error)
{
    TReader reader(file, nullptr);
    if (reader.Error()) {
        error = "cannot read " + std::string(file) + " (" + Why(reader) + ")";
        return false;
    }
    TUpdateEngine engine(&db);
    TImportEngine import(&system, &reader, &engine, nullptr, 0);
    if (!import.Run()) {
        error = "import failed, " + Why(import);
        return false;
    }
    return true;
}

// A copy of the DX file `input` holding it `times` times, the classes of the
// k-th copy renamed with the suffix "_k" (k > 0), so that each is new.
bool ScaledCopy(const char* input, int times, const std::string& output, std::string& error)
{
    std::ifstream in(input, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    if (!in && !in.eof()) {
        error = "cannot read " + std::string(input);
        return false;
    }
    const std::string text = whole.str();
    std::ofstream out(output, std::ios::binary);
    for (int k = 0; k < times; ++k) {
        if (k == 0) {
            out << text;
            continue;
        }
        const std::string suffix = "_" + std::to_string(k);
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            // +Class:"Name",Replace,Create
            const std::string start = "+Class:\"";
            if (line.compare(0, start.size(), start) == 0) {
                std::size_t close = line.find('"', start.size());
                if (close != std::string::npos)
                    line.insert(close, suffix);
            }
            out << line << '\n';
        }
    }
    out.close();
    if (!out) {
        error = "cannot write " + output;
        return false;
    }
    return true;
}
