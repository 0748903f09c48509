// The chart helper of small web updates: the helper program draws the bytes
// that the painter draws in this process, in the order asked, for texts
// asked ahead and in batches alike; a helper that cannot be started, ends
// without answering or answers garbage is given up and leaves the drawing to
// the caller; and the helper's own side answers well-formed requests until
// its input ends and refuses a malformed one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/charthelper.h"
#include "docgen/htmloptions.h"
#include "support/platform/file_text.h"
#include "support/platform/scratch.h"

namespace {

using chart_helper::TClassTiles;

constexpr int kSizes[] = {THTMLOptions::NodeLarge, THTMLOptions::NodeMedium, THTMLOptions::NodeSmall};

// Ends the helper and forgets a program set, whatever the test did.
struct THelperReset {
    ~THelperReset()
    {
        chart_helper::End();
        chart_helper::SetProgram("");
    }
};

// What the painter of this process draws.
struct TPainted {
    explicit TPainted(int nodeSize) { painter.SetFont(TChartPainter::NodeSizeFont(nodeSize)); }
    std::vector<std::string> Connectors()
    {
        std::string tiles[TChartPainter::kConnectorTiles];
        EXPECT_EQ(painter.EncodeConnectorTiles(tiles), 1);
        return {std::begin(tiles), std::end(tiles)};
    }
    std::vector<std::string> Class(const std::string& text)
    {
        painter.SetText(text.c_str());
        std::string tiles[TChartPainter::kClassTiles];
        EXPECT_EQ(painter.EncodeClassTiles(tiles), 1);
        return {std::begin(tiles), std::end(tiles)};
    }
    TChartPainter painter;
};

TEST(ChartHelper, DrawsThePaintersBytesInTheOrderAskedForEveryNodeSize)
{
    // More texts than a batch, a text asked ahead, a text twice, a template
    // and a long name.
    std::vector<std::string> texts = {"TFoo", "TAhead", "std::map<>", "TFoo", std::string(200, 'W')};
    for (int i = 0; i < 40; ++i)
        texts.push_back("TClass" + std::to_string(i));
    for (int size : kSizes) {
        SCOPED_TRACE(chart_helper::NodeSizeArgument(size));
        THelperReset reset;
        ASSERT_EQ(chart_helper::Start(size), 1);
        EXPECT_EQ(chart_helper::Running(size), 1);
        EXPECT_EQ(
            chart_helper::Running(size == THTMLOptions::NodeLarge ? THTMLOptions::NodeSmall : THTMLOptions::NodeLarge),
            0);
        chart_helper::Prefetch(size, "TAhead");
        TPainted painted(size);
        std::string connectors[TChartPainter::kConnectorTiles];
        ASSERT_EQ(chart_helper::ConnectorTiles(size, connectors), 1);
        EXPECT_EQ(std::vector<std::string>(std::begin(connectors), std::end(connectors)), painted.Connectors());
        std::vector<TClassTiles> tiles;
        ASSERT_EQ(chart_helper::ClassTiles(size, texts, tiles), 1);
        ASSERT_EQ(tiles.size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::vector<std::string> expected = painted.Class(texts[i]);
            for (int n = 0; n < TChartPainter::kClassTiles; ++n) {
                EXPECT_FALSE(tiles[i].tiles[n].empty()) << texts[i] << " " << n;
                EXPECT_EQ(tiles[i].tiles[n], expected[n]) << texts[i] << " " << n;
            }
        }
        // The connectors may be asked for again; the helper ends with the
        // run.
        ASSERT_EQ(chart_helper::ConnectorTiles(size, connectors), 1);
        chart_helper::End();
        EXPECT_EQ(chart_helper::Running(size), 0);
        EXPECT_EQ(chart_helper::ConnectorTiles(size, connectors), 0);
    }
}

TEST(ChartHelper, AHelperThatFailsIsGivenUpAndTheCallerDraws)
{
    TScratchDir scratch("zrvn-charthelper");
    ASSERT_FALSE(scratch.Path().empty());
    // A program that writes a length far past the longest tile.
    const std::string garbage = scratch.At("garbage");
    WriteText(garbage, "#!/bin/sh\nprintf 'zzzzzzzzzzzz'\n");
    ASSERT_EQ(::chmod(garbage.c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::string program;
        int starts;
    } cases[] = {
        {"no such program", scratch.At("missing"), 0},
        {"a program that ends without answering", "/bin/true", 1},
        {"a program that answers garbage", garbage, 1},
    };
    const int size = THTMLOptions::NodeMedium;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        THelperReset reset;
        chart_helper::SetProgram(c.program);
        ASSERT_EQ(chart_helper::Start(size), c.starts);
        chart_helper::Prefetch(size, "TFoo");
        std::string connectors[TChartPainter::kConnectorTiles];
        EXPECT_EQ(chart_helper::ConnectorTiles(size, connectors), 0);
        EXPECT_EQ(chart_helper::Running(size), 0);
        std::vector<TClassTiles> tiles;
        EXPECT_EQ(chart_helper::ClassTiles(size, {"TFoo"}, tiles), 0);
    }
}

// The helper's own side over files: the requests read from one, the answers
// written into another.
struct TServed {
    int result = -1;
    std::vector<std::string> blocks;
    bool whole = false;  // the answers end after a whole block
};

TServed Serve(TScratchDir& scratch, const std::string& requests)
{
    const std::string in = scratch.At("in"), out = scratch.At("out");
    WriteText(in, requests);
    TServed served;
    const int inFd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(inFd, 0);
    EXPECT_GE(outFd, 0);
    served.result = chart_helper::Serve(THTMLOptions::NodeSmall, inFd, outFd);
    ::close(inFd);
    ::close(outFd);
    const std::string answers = ReadText(out);
    size_t at = 0;
    while (at + sizeof(chart_helper::TLength) <= answers.size()) {
        chart_helper::TLength length = 0;
        answers.copy(reinterpret_cast<char*>(&length), sizeof length, at);
        at += sizeof length;
        if (at + length > answers.size())
            break;
        served.blocks.push_back(answers.substr(at, length));
        at += length;
    }
    served.whole = at == answers.size();
    return served;
}

std::string Request(const std::string& text)
{
    std::string message;
    chart_helper::AppendBlock(message, text);
    return message;
}

TEST(ChartHelperServe, AnswersEachTextUntilItsInputEndsAndRefusesAMalformedRequest)
{
    TScratchDir scratch("zrvn-chartserve");
    ASSERT_FALSE(scratch.Path().empty());
    TPainted painted(THTMLOptions::NodeSmall);
    std::vector<std::string> connectors = painted.Connectors();
    std::vector<std::string> expected = connectors;
    for (const char* text : {"TFoo", "geo::TCircle"})
        for (const std::string& tile : painted.Class(text))
            expected.push_back(tile);

    TServed served = Serve(scratch, Request("TFoo") + Request("geo::TCircle"));
    EXPECT_EQ(served.result, 0);
    EXPECT_TRUE(served.whole);
    EXPECT_EQ(served.blocks, expected);

    const std::string tooLong(chart_helper::kLongestText + 1, 'x');
    const std::string cutShort = Request("TFoo").substr(0, 6);
    struct Case {
        const char* what;
        std::string requests;
    } malformed[] = {
        {"a text past the longest", Request("TFoo") + Request(tooLong)},
        {"a text cut short", Request("TFoo") + cutShort},
        {"half a length", Request("TFoo") + std::string("\x01\x00", 2)},
    };
    for (const Case& c : malformed) {
        SCOPED_TRACE(c.what);
        served = Serve(scratch, c.requests);
        EXPECT_EQ(served.result, 1);
        // The answers up to the malformed request, and nothing after them.
        EXPECT_TRUE(served.whole);
        ASSERT_EQ(served.blocks.size(), connectors.size() + TChartPainter::kClassTiles);
        EXPECT_EQ(std::vector<std::string>(served.blocks.begin(), served.blocks.begin() + 6), connectors);
    }

    EXPECT_EQ(chart_helper::NodeSizeOfArgument("small"), THTMLOptions::NodeSmall);
    EXPECT_EQ(chart_helper::NodeSizeOfArgument("Small"), -1);
    EXPECT_EQ(chart_helper::NodeSizeOfArgument(nullptr), -1);
}

}  // namespace
