// File names dropped from another program: the URL list of a drag
// ("text/uri-list"), as the user-interface layer takes its local files
// (ui/qt/wndqt.h) into a drop, and as the windows' drop handlers read the
// drop back (kernel/dropfiles.h).
//
// The input is the drag's URL list, as another program offers it.
//
// Promises: every file taken is a local file of the list, in its order, a
// full path of this machine that holds no NUL; a URL of another scheme, a
// file of another host and one without a full path are not taken; the
// handlers read each name back whole, as many as were taken, and in
// reverse when they ask so. Points the seeds reach: a file taken, a URL of
// another scheme passed over, a name with a NUL passed over, a file of
// another host or without a full path passed over.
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
TFuzzPoint notHere("a file of another host or without a full path is passed over");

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
        const bool here = url.host().isEmpty() || url.host() == QLatin1String("localhost");
        const std::string file =
            (url.host().isEmpty() ? url.toLocalFile() : url.path(QUrl::FullyDecoded)).toStdString();
        if (file.find('\0') != std::string::npos) {
            nulPassed.Reach();
            continue;
        }
        if (here && !file.empty() && file[0] == '/' && file.compare(0, 2, "//") != 0)
            local.push_back(file);
        else
            notHere.Reach();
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
