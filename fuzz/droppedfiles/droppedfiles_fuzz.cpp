// File names dropped from another program: the URL list of a drag
// ("text/uri-list"), as the user-interface layer takes its local files
// (ui/qt/wndqt.h) into a drop, and as the windows' drop handlers read the
// drop back (kernel/dropfiles.h).
//
// The input is the drag's URL list, as another program offers it.
//
// Promises: every file taken is a local file of the list, in its order, an
// absolute path that holds no NUL; a URL of another scheme is not taken; the
// handlers read each name back whole, as many as were taken, and in
// reverse when they ask so. Points the seeds reach: a file taken, a URL of
// another scheme passed over, a name with a NUL passed over.
#include <cstdint>
#include <string>
#include <vector>

#include <QByteArray>
#include <QMimeData>
#include <QUrl>

#include "kernel/dropfiles.h"
#include "support/fuzzqt.h"
#include "support/fuzzsupport.h"
#include "ui/qt/wndqt.h"

namespace {

TFuzzPoint fileTaken("a local file is taken");
TFuzzPoint otherScheme("a URL of another scheme is passed over");
TFuzzPoint nulPassed("a name with a NUL is passed over");

class TRecordingHandler : public TAbsDropFilesHandler {
public:
    std::vector<std::string> names;

protected:
    int ProcessFile(String& fileName) override
    {
        names.emplace_back(fileName.C_Str());
        return 1;
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzStartQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QMimeData mime;
    mime.setData(QStringLiteral("text/uri-list"), QByteArray(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> files = AfxDroppedFiles(&mime);

    std::vector<std::string> local;
    for (const QUrl& url : mime.urls()) {
        if (!url.isLocalFile()) {
            otherScheme.Reach();
            continue;
        }
        const std::string file = url.toLocalFile().toStdString();
        if (file.find('\0') != std::string::npos) {
            nulPassed.Reach();
            continue;
        }
        if (!file.empty())
            local.push_back(file);
    }
    FUZZ_CHECK(files == local, "the files are the list's local files, in order");
    for (const std::string& file : files) {
        FUZZ_CHECK(!file.empty() && file[0] == '/', "a file is an absolute path");
        FUZZ_CHECK(file.find('\0') == std::string::npos, "a file holds no NUL");
        fileTaken.Reach();
    }

    for (int forward = 0; forward < 2; ++forward) {
        TRecordingHandler handler;
        handler.ProcessDrop(platform::CreateDrop(files, POINT{1, 2}), forward);
        std::vector<std::string> expected = files;
        if (!forward)
            expected.assign(files.rbegin(), files.rend());
        FUZZ_CHECK(handler.names == expected, "the handlers read each name back whole");
    }
    return 0;
}
