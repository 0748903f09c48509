// The RTF token writer: the exact bytes of its control words, escapes,
// control codes, raw passages, blanks between pieces of text, footnotes and
// bitmap references, and the line breaks of its 256-byte buffer.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docgen/rtfwriter.h"
#include "support/docgen/rtf_check.h"

namespace {

// Opens the writer's protected operations to the tests.
class TestWriter : public TRTFGeneratorBase {
public:
    // The stream is borrowed and may be null. A test that passes one must declare it before the
    // writer, because the writer can still write to it while being destroyed.
    explicit TestWriter(std::ostream* out) : TRTFGeneratorBase(out) {}
    using TRTFGeneratorBase::Emit;
    using TRTFGeneratorBase::EmitBitmap;
    using TRTFGeneratorBase::EmitLink;
    using TRTFGeneratorBase::EmitStatement;
    using TRTFGeneratorBase::EmitWrappedText;
    using TRTFGeneratorBase::FlushBuffer;
    using TRTFGeneratorBase::FormatBitmap;
};

// Runs `write` on a fresh writer and answers what reached the stream, the
// final end of line removed.
template <class F> std::string Written(F write)
{
    std::ostringstream out;
    {
        // The inner block ends the writer's life before the stream is read, so that text still
        // waiting in its buffer has arrived by then.
        TestWriter w(&out);
        write(w);
    }
    std::string text = out.str();
    // Removes one newline at most. Line breaks inside the text stay, and the buffer tests depend
    // on seeing them.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

struct Case {
    const char* name;
    // A plain function pointer, so a case can use only a lambda without captures. Tests that need
    // outside data call Written directly.
    void (*write)(TestWriter&);
    const char* expected;
};

// The separating blank is decided by what comes next: after \b, text gets one, whereas a closing
// brace or another control word gets none. Several cases therefore write a second item just to
// show what the first one left pending.
const Case kCases[] = {
    {"control words", [](TestWriter& w) { w.rtf(1), w.ansi(), w.deff(0), w.fi(-2520), w.li(2880), w.fs(20); },
        "\\rtf1\\ansi\\deff0\\fi-2520\\li2880\\fs20"},
    {"word then text gets one blank", [](TestWriter& w) { w.b(), w.EmitWrappedText("Bold", 0); }, "\\b Bold"},
    {"group end after a word has no blank",
        [](TestWriter& w) { w.BeginGroup(), w.b(), w.EndGroup(), w.EmitWrappedText("x", 0); }, "{\\b}x"},
    {"pieces joined by one blank", [](TestWriter& w) { w.EmitWrappedText("one", 0), w.EmitWrappedText("two", 0); },
        "one two"},
    {"full stop gives two blanks", [](TestWriter& w) { w.EmitWrappedText("End.", 0), w.EmitWrappedText("Next", 0); },
        "End.  Next"},
    {"escapes", [](TestWriter& w) { w.EmitWrappedText("a{b}c\\d", 0); }, "a\\{b\\}c\\\\d"},
    {"control codes 4 9 20",
        [](TestWriter& w) {
            // The literal is split because a hex escape takes in all the hex digits that follow:
            // joined up, \x04 and b would be read as \x04b, and \x14 would swallow the d.
            w.EmitWrappedText("a\x04"
                              "b\tc\x14"
                              "d",
                0);
        },
        "a\\line b\\tab c\\par d"},
    {"raw passage", [](TestWriter& w) { w.EmitWrappedText("x\x11{\\b y}\x10z", 0); }, "x\n{\\b y}z"},
    {"empty text is a paragraph end", [](TestWriter& w) { w.EmitWrappedText("", 0); }, "\\par"},
    {"blank text trimmed is a paragraph end", [](TestWriter& w) { w.EmitWrappedText("   ", 1), w.b(); }, "\\par\\b"},
    {"trim", [](TestWriter& w) { w.EmitWrappedText("  in  ", 1), w.EmitWrappedText("next", 0); }, "in next"},
    {"code-page byte", [](TestWriter& w) { w.EmitWrappedText("caf\xe9!", 0); }, "caf\\'e9!"},
    {"UTF-8 with Latin-1 fallback", [](TestWriter& w) { w.EmitWrappedText("caf\xc3\xa9!", 0); }, "caf\\u233\\'e9!"},
    {"UTF-8 beyond Latin-1", [](TestWriter& w) { w.EmitWrappedText("\xe2\x82\xac", 0); }, "\\u8364?"},
    {"UTF-8 above the plane", [](TestWriter& w) { w.EmitWrappedText("\xf0\x9f\x98\x80", 0); }, "\\u-10179?\\u-8704?"},
    {"broken UTF-8 keeps its bytes", [](TestWriter& w) { w.EmitWrappedText("\xc3(\xe2\x82", 0); }, "\\'c3(\\'e2\\'82"},
    {"colour table",
        [](TestWriter& w) {
            // Red is in the low byte and blue in the high one: 0xC00000 becomes blue 192, and
            // 0x0080FF becomes red 255, green 128, blue 0. The table opens with an empty entry, so
            // the first colour given has index 1.
            const unsigned long colours[] = {0x000000, 0xC00000, 0x0080FF};
            w.colortbl(colours, 3);
        },
        "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue192;\\red255\\green128\\blue0;}"},
    {"font table",
        [](TestWriter& w) {
            // The null pointer ends the list, and a name's position becomes its font number, \f0
            // and \f1 here.
            const char* names[] = {"fswiss MS Sans Serif", "fmodern Courier", nullptr};
            w.fonttbl(names);
        },
        "{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\fmodern Courier;}}"},
    {"footnote", [](TestWriter& w) { w.footnote('#', "class_7"); }, "#{\\footnote class_7}"},
    {"K footnote starting with K", [](TestWriter& w) { w.footnote('K', "Keys"); }, "K{\\footnote  Keys}"},
    {"K footnote starting otherwise", [](TestWriter& w) { w.footnote('K', "keys"); }, "K{\\footnote keys}"},
    {"footnote escapes braces", [](TestWriter& w) { w.footnote('$', "f(T x = {})"); }, "${\\footnote f(T x = \\{\\})}"},
    {"hidden text", [](TestWriter& w) { w.v("target"); }, "\\v target"},
    {"jump link", [](TestWriter& w) { w.EmitLink("Name", "class_3", 0); }, "{\\uldb Name}{\\v class_3}"},
    {"popup link", [](TestWriter& w) { w.EmitLink("Name", "About_x.rtf", 1); }, "{\\ul Name}{\\v About_x.rtf}"},
    {"bitmap doubles backslashes", [](TestWriter& w) { w.bmc("C:\\zrvn\\aboutdoc.bmp"); },
        "\\{bmc C:\\\\zrvn\\\\aboutdoc.bmp\\}"},
    {"right bitmap", [](TestWriter& w) { w.bmr("/opt/a.bmp"); }, "\\{bmr /opt/a.bmp\\}"},
    {"end group at depth 0 writes nothing", [](TestWriter& w) { w.EndGroup(), w.par(); }, "\\par"},
};

class RtfWriterCases : public ::testing::TestWithParam<Case> {};

TEST_P(RtfWriterCases, WritesExactBytes)
{
    EXPECT_EQ(Written(GetParam().write), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Writer, RtfWriterCases, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        // GoogleTest accepts only letters, digits and underscores in these names, so "control
        // words" becomes control_words. Names must also stay unique after this change. The cast is
        // needed because isalnum is undefined for negative char values.
        for (const char* p = info.param.name; *p != '\0'; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// 200 characters go in and 128 come out. The limit applies to the text alone, so the closing brace
// is still written and the group stays balanced.
TEST(RtfWriter, DollarFootnoteIsCutAt128)
{
    const std::string text(200, 'x');
    EXPECT_EQ(
        Written([&](TestWriter& w) { w.footnote('$', text.c_str()); }), "${\\footnote " + std::string(128, 'x') + "}");
}

TEST(RtfWriter, GroupDepthCounts)
{
    std::ostringstream out;
    TestWriter w(&out);
    EXPECT_EQ(w.BeginGroup(), 1);
    EXPECT_EQ(w.BeginGroup(), 2);
    EXPECT_EQ(w.EndGroup(), 1);
    EXPECT_EQ(w.EndGroup(), 0);
    // An extra EndGroup leaves the depth at 0 instead of going negative, so the next BeginGroup
    // would count from 1 again.
    EXPECT_EQ(w.EndGroup(), 0);
}

// 255 letters and one backslash make 256 bytes and fill the buffer. The backslash may be the start
// of a control word, so it is held back and opens the next line, where it joins the b. Written out
// at once, it would stand directly before the newline, which RTF reads as a paragraph end.
TEST(RtfWriter, LoneBackslashAtAFullBufferIsCarriedOver)
{
    const std::string text = Written([](TestWriter& w) {
        w.Emit(std::string(255, 'a').c_str());
        w.Emit('\\');
        w.Emit("b");
    });
    EXPECT_EQ(text, std::string(255, 'a') + "\n\\b");
}

// Here 254 + 2 fills the buffer, but the two backslashes form one finished escape. Only an odd
// number at the end is held back; splitting this pair would turn one literal backslash into two
// broken halves.
TEST(RtfWriter, TwoBackslashesAtAFullBufferAreFlushedTogether)
{
    const std::string text = Written([](TestWriter& w) {
        w.Emit(std::string(254, 'a').c_str());
        w.Emit("\\\\");
        w.Emit("b");
    });
    EXPECT_EQ(text, std::string(254, 'a') + "\\\\\nb");
}

// The same rule holds for an explicit flush: not even a newline goes out, and the backslash waits
// until "par" completes the word.
TEST(RtfWriter, FlushOfALoneBackslashWritesNothing)
{
    std::ostringstream out;
    TestWriter w(&out);
    w.Emit('\\');
    w.FlushBuffer();
    EXPECT_EQ(out.str(), "");
    w.Emit("par");
    w.FlushBuffer();
    EXPECT_EQ(out.str(), "\\par\n");
}

// \pard needs 5 bytes and 252 + 5 = 257, one too many, so the line is ended before the word. \par
// then fits on the new line behind it.
TEST(RtfWriter, ControlWordIsNeverSplitAcrossLines)
{
    const std::string text = Written([](TestWriter& w) {
        w.Emit(std::string(252, 'a').c_str());
        w.pard();
        w.par();
    });
    EXPECT_EQ(text, std::string(252, 'a') + "\n\\pard\\par");
}

TEST(RtfWriter, NothingIsWrittenWithoutAStream)
{
    // Declared ahead of the writer so that it is destroyed after it, since the writer holds a
    // pointer to it from SetOutputStream on.
    std::ostringstream out;
    TestWriter w(nullptr);
    w.EmitWrappedText("kept", 0);
    // With no stream the flush must leave the buffer as it is; the flush after SetOutputStream
    // then delivers the text.
    w.FlushBuffer();
    w.SetOutputStream(&out);
    w.FlushBuffer();
    EXPECT_EQ(out.str(), "kept\n");
}

// A long text full of escapes and UTF-8 keeps every line within 256
// characters, never ends a line in an odd backslash, and reads back as the text.
TEST(RtfWriter, LongEscapedTextStaysWellFormed)
{
    std::string source;
    // 300 pieces of three bytes give 900 bytes, more once escaped, so the buffer fills several
    // times. Mixing braces, backslashes and two-byte characters puts different kinds of escape
    // near the line breaks.
    for (int k = 0; k < 300; ++k)
        source += (k % 3 == 0) ? "a\\{" : (k % 3 == 1) ? "\xc3\xa9}" : "x\\\\";
    const std::string text = Written([&](TestWriter& w) {
        w.BeginGroup();
        w.rtf(1);
        w.EmitWrappedText(source.c_str(), 0);
        w.EndGroup();
    });
    EXPECT_EQ(CheckRtf(text), std::vector<std::string>{});
    // Being well formed is not enough: a dropped or doubled character could still give valid RTF,
    // so the text is also decoded and compared with the source.
    EXPECT_EQ(RtfPlainText(text), source);
}

}  // namespace
