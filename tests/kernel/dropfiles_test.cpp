// TAbsDropFilesHandler: the files of a drop handed over in order or in
// reverse, a refusal that stops the drop, and a drop left to the caller.
#include "kernel/dropfiles.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Notes the callbacks in the order they arrive, so a test compares the whole course of a drop with
// one vector.
class TRecordingHandler : public TAbsDropFilesHandler {
public:
    std::vector<std::string> calls;
    std::string refuse;  // the file whose ProcessFile returns 0
    int acceptDrop = 1;  // what BeforeProcessing returns
    POINT point;
    // Stays -1 if BeforeProcessing never runs, as the tests expect 1 or 0 from QueryPoint.
    int inClient = -1;

    // Read after ProcessDrop: 0 shows a finished drop, while a refused one still counts its file.
    unsigned Files() const { return GetNumFiles(); }

private:
    int BeforeProcessing() override
    {
        inClient = QueryPoint(&point);
        calls.push_back("before " + std::to_string(GetNumFiles()));
        return acceptDrop;
    }
    int ProcessFile(String& fileName) override
    {
        calls.push_back(static_cast<const char*>(fileName));
        // The name is recorded before the verdict, so a refused file still appears in calls. With
        // refuse set to /a/two.h, that file gives 0 and /a/one.h gives 1.
        return refuse != static_cast<const char*>(fileName);
    }
    void AfterProcessing() override { calls.push_back("after"); }
};

HDROP ThreeFiles()
{
    return platform::CreateDrop({"/a/one.h", "/a/two.h", "/a/three.h"}, POINT{12, 34});
}

TEST(DropFiles, HandedOverFirstToLastOrLastToFirst)
{
    TRecordingHandler forward;
    forward.ProcessDrop(ThreeFiles(), 1);
    EXPECT_EQ(forward.calls, (std::vector<std::string>{"before 3", "/a/one.h", "/a/two.h", "/a/three.h", "after"}));
    EXPECT_EQ(forward.point.x, 12);
    EXPECT_EQ(forward.point.y, 34);
    EXPECT_EQ(forward.inClient, 1);
    EXPECT_EQ(forward.Files(), 0u) << "finished";

    TRecordingHandler backward;
    backward.ProcessDrop(ThreeFiles(), 0);
    EXPECT_EQ(backward.calls, (std::vector<std::string>{"before 3", "/a/three.h", "/a/two.h", "/a/one.h", "after"}));
}

TEST(DropFiles, ARefusedFileStopsTheDropWhichIsStillFinished)
{
    TRecordingHandler handler;
    handler.refuse = "/a/two.h";
    handler.ProcessDrop(ThreeFiles(), 1);
    // /a/three.h is not handed over after the 0 for /a/two.h, yet AfterProcessing still runs.
    EXPECT_EQ(handler.calls, (std::vector<std::string>{"before 3", "/a/one.h", "/a/two.h", "after"}));
    EXPECT_EQ(handler.Files(), 0u);
}

TEST(DropFiles, ARefusedDropIsLeftToTheCaller)
{
    TRecordingHandler handler;
    handler.acceptDrop = 0;
    // The false goes with the 0 expected from QueryPoint; ThreeFiles leaves the argument out and
    // gets 1.
    HDROP drop = platform::CreateDrop({"/x"}, POINT{-1, -1}, false);
    handler.ProcessDrop(drop, 1);
    EXPECT_EQ(handler.calls, std::vector<std::string>{"before 1"});
    EXPECT_EQ(handler.inClient, 0);
    EXPECT_EQ(handler.Files(), 1u) << "not finished";
    char name[8];
    // 2 is the length of /x without its terminator; index 1 lies past the only file and gives 0.
    EXPECT_EQ(platform::DragQueryFile(drop, 0, name, sizeof name), 2u);
    EXPECT_STREQ(name, "/x");
    EXPECT_EQ(platform::DragQueryFile(drop, 1, name, sizeof name), 0u);
    // ProcessDrop left the drop open, so finishing it falls to the test.
    platform::DragFinish(drop);
}

}  // namespace
