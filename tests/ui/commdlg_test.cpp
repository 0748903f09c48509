// The common dialogs answered by scripts: the file dialog's chosen path and
// its parts, the default extension, Cancel; the colour and font dialogs.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/commdlg.h"

namespace {

// Sets a script for the test and removes it afterwards.
template <typename Script, Script (*Set)(Script)> class ScopedScript {
public:
    // The value Set returns is dropped, and the destructor puts in an empty script rather than an
    // earlier one. Two of these for the same setter must therefore not overlap: the end of the
    // inner one would leave the outer without its script.
    explicit ScopedScript(Script script) { Set(std::move(script)); }
    ~ScopedScript() { Set({}); }
};

using FileScript = ScopedScript<TFileDialogScript, AfxSetFileDialogScript>;

TEST(FileDialog, ChosenPathAndItsParts)
{
    std::string filter;
    bool open = false;
    FileScript script([&](const CFileDialog& dialog) -> std::optional<std::string> {
        filter = dialog.GetFilter();
        open = dialog.IsOpenDialog();
        return "/work/project/shape.v2.dx";
    });
    // The filter is pairs of a label and a pattern parted by bars, ended by two bars. The script
    // must see it exactly as passed here.
    CFileDialog dialog(TRUE, "dx", nullptr, OFN_FILEMUSTEXIST, "DX files|*.dx|All files|*.*||");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(open);
    EXPECT_EQ(filter, "DX files|*.dx|All files|*.*||");
    EXPECT_EQ(dialog.GetPathName(), "/work/project/shape.v2.dx");
    EXPECT_EQ(dialog.GetFileName(), "shape.v2.dx");
    // Only the last extension comes off: "shape.v2.dx" has the title "shape.v2" and the extension
    // "dx", without its dot.
    EXPECT_EQ(dialog.GetFileTitle(), "shape.v2");
    EXPECT_EQ(dialog.GetFileExt(), "dx");
    EXPECT_EQ(dialog.GetFolderPath(), "/work/project");
}

TEST(FileDialog, DefaultExtensionGoesOnANameWithoutOne)
{
    struct TCase {
        const char* chosen;
        const char* path;
    };
    // The third case has a dot in its folder and none in its name. A search for the dot through
    // the whole path would take "d/out" for an extension and add nothing.
    const TCase cases[] = {
        {"/tmp/out", "/tmp/out.rtf"},
        {"/tmp/out.doc", "/tmp/out.doc"},
        {"/tmp/dir.d/out", "/tmp/dir.d/out.rtf"},
    };
    for (const TCase& test : cases) {
        FileScript script([&](const CFileDialog&) -> std::optional<std::string> { return test.chosen; });
        CFileDialog dialog(FALSE, "rtf");
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetPathName(), test.path);
    }
}

TEST(FileDialog, AMultipleSelectionKeepsEveryPathInOrder)
{
    using Paths = std::vector<std::string>;
    struct TCase {
        std::uint32_t flags;
        Paths chosen;
    } cases[] = {
        {OFN_ALLOWMULTISELECT, {"/src/b.cpp", "/src/a", "/src/c.h"}},
        {0, {"/src/b.cpp"}},
    };
    // The script gives the same three paths each time; the flags alone decide whether all of them
    // or just the first are kept.
    for (const TCase& test : cases) {
        FileScript script([](const CFileDialog&) -> std::optional<TFileChoice> {
            return Paths{"/src/b.cpp", "/src/a", "/src/c.h"};
        });
        CFileDialog dialog(TRUE, "cpp", nullptr, test.flags);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        Paths expected = test.chosen;
        // Of the three paths only "/src/a" lacks an extension, so only it gains ".cpp", while
        // "/src/c.h" keeps its own. The size check keeps the index valid for the case with one
        // path.
        if (expected.size() > 1)
            expected[1] += ".cpp";
        EXPECT_EQ(dialog.GetPathNames(), expected);
        EXPECT_EQ(dialog.GetPathName(), "/src/b.cpp");
    }
}

TEST(FileDialog, CancelKeepsTheInitialName)
{
    // An empty optional stands for Cancel, so DoModal gives IDCANCEL and the name given to the
    // constructor stays.
    FileScript script([](const CFileDialog&) -> std::optional<std::string> { return std::nullopt; });
    CFileDialog dialog(FALSE, nullptr, "/tmp/start.txt");
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.GetPathName(), "/tmp/start.txt");
}

TEST(ColourAndFontDialogs, AnswerFromTheirScripts)
{
    COLORREF offered = 0;
    AfxSetColorDialogScript([&](COLORREF initial) -> std::optional<COLORREF> {
        offered = initial;
        return RGB(0x12, 0x34, 0x56);
    });
    CColorDialog colour(RGB(255, 0, 0));
    EXPECT_EQ(colour.DoModal(), IDOK);
    // A COLORREF holds red in its lowest byte: RGB(255, 0, 0) is 0x0000FF, and RGB(0x12, 0x34,
    // 0x56) is 0x563412.
    EXPECT_EQ(offered, 0x0000FFu);
    EXPECT_EQ(colour.GetColor(), 0x563412u);
    AfxSetColorDialogScript([](COLORREF) -> std::optional<COLORREF> { return std::nullopt; });
    CColorDialog cancelled(RGB(1, 2, 3));
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetColor(), RGB(1, 2, 3));
    // The setter is called directly here, without ScopedScript, so the test takes its script away
    // itself; left in place, it would answer later dialogs of this process.
    AfxSetColorDialogScript({});

    AfxSetFontDialogScript([](const TFont& initial) -> std::optional<TFont> {
        // The script changes a copy of the offered font in its weight alone. The face name and
        // height read back below can thus only have come from `start`, through the dialog.
        TFont chosen = initial;
        chosen.weight = 700;
        return chosen;
    });
    TFont start;
    start.faceName = "Courier";
    start.height = 12;
    CFontDialog font(&start);
    EXPECT_EQ(font.DoModal(), IDOK);
    EXPECT_EQ(font.GetFaceName(), "Courier");
    EXPECT_EQ(font.GetFont().weight, 700);
    EXPECT_EQ(font.GetFont().height, 12);
    AfxSetFontDialogScript({});
}

}  // namespace
