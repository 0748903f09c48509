// The INI merge program, run as a user runs it: its command line and usage,
// a table of merges over real files, the agreement with Python's
// configparser where that reads the files the same way, the capture
// dictionary's pairs, values and sections far beyond the sizes of fixed
// buffers, and the failures that must leave UpdateWith as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/platform/file_text.h"
#include "support/platform/program_run.h"
#include "support/platform/scratch.h"

namespace fs = std::filesystem;

namespace {

using TArgs = std::vector<std::string>;

// The tests compare this text exactly, so even the blank after "Flags:" counts. It must be changed
// together with the program's own text.
const char kUsage[] = "Inifuse.exe [Full path of UpdateWith.ini] [Full path of Existing.ini] [flags]\n"
                      "\n"
                      "All entries in the Existing.ini file will be kept. Any entry in the UpdateWith.ini\n"
                      "not found in the Existing.ini file will be added. After the two files are merged\n"
                      "the results are written to UpdateWith.ini\n"
                      "\n"
                      "Flags: \n"
                      "   -x (Merge ALL Sections that start with an @)\n"
                      "   -a (Merge ALL Sections)\n"
                      "   No Flags (Merge only predefined Sections)\n";

// The sections every merge takes, in the order it takes them.
const std::vector<std::string> kPredefined = {"Aux File Generator", "C++ Options", "Capture Options", "HTML Options",
    "Class Composer Options", "Class Foundry Options", "Fleet Intake Options", "Database Alias", "DefaultKeymap",
    "ESP Options", "Export Options", "External Editor Options", "Extension", "File List Options", "FileOpen",
    "Helpfiles", "LibPreload", "KmapAssign", "Open Filter", "Options", "Recent Classes", "Recent Project Files",
    "RTF Options", "Subsystems", "System", "Templates", "Template Variables", "Turnover Options", "VCS Options"};

// Reads Existing, the UpdateWith before the merge and the merged file with
// configparser (keys ignoring case, values trimmed, no interpolation),
// merges the first two as the flag says and prints both results as JSON.
const char kConfigparserMerge[] = R"(
import configparser, json, sys
before, existing, merged, flag, *predefined = sys.argv[1:]
def read(path):
    ini = configparser.ConfigParser(interpolation=None)
    ini.read(path)
    return ini
old, new = read(existing), read(before)
taken = [s for s in old.sections()
         if (flag == '-x' and s.startswith('@')) or (flag == '-a' and s.lower() != 'capturedictionary')]
for section in taken + predefined:
    if old.has_section(section):
        if not new.has_section(section):
            new.add_section(section)
        for key, value in old.items(section):
            new.set(section, key, value)
def dump(ini):
    return json.dumps({s: dict(ini.items(s)) for s in ini.sections()}, sort_keys=True)
print(dump(new))
print(dump(read(merged)))
)";

// Each test works on real files in a scratch folder of its own and starts the program as a
// separate process. It judges the merge by exit code, output and files alone.
class InifuseTest : public ::testing::Test {
protected:
    // Without a scratch folder the paths below would point elsewhere, so the test ends before it
    // writes anything.
    void SetUp() override { ASSERT_FALSE(scratch.Path().empty()); }

    TProgramResult Run(const TArgs& args)
    {
        TProgramResult result = RunProgram(SystemProgram("Inifuse"), args);
        EXPECT_FALSE(result.timedOut);
        return result;
    }

    // Writes the file, or removes it for no text.
    static void Put(const std::string& path, const std::optional<std::string>& text)
    {
        if (text)
            WriteText(path, *text);
        else
            fs::remove(path);
    }

    static std::optional<std::string> Get(const std::string& path)
    {
        // A missing file and an empty one are kept apart, as nullopt and "". The cases need that,
        // since a merge can leave UpdateWith unmade.
        if (!fs::exists(path))
            return std::nullopt;
        return ReadText(path);
    }

    // Merges `existing` into `update` with the flags after the two names and
    // answers the merged UpdateWith; the run must succeed silently and leave
    // Existing alone.
    std::optional<std::string> Merge(const std::optional<std::string>& existingText,
        const std::optional<std::string>& updateText, const TArgs& flags = {})
    {
        Put(existing, existingText);
        Put(update, updateText);
        // The program takes UpdateWith first and Existing second, the reverse of this method's
        // parameters. Swapping them would overwrite the wrong file.
        TArgs args = {update, existing};
        args.insert(args.end(), flags.begin(), flags.end());
        const TProgramResult r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_EQ(r.errors, "");
        EXPECT_EQ(r.output, "");
        // A missing Existing has to stay missing too, which this compares as nullopt with nullopt.
        EXPECT_EQ(Get(existing), existingText);
        return Get(update);
    }

    // The scratch folder is declared first because the two paths are made from it while the
    // members are initialised, in the order of their declaration.
    TScratchDir scratch{"zrvn-inifuse"};
    const std::string update = scratch.At("UpdateWith.ini");
    const std::string existing = scratch.At("Existing.ini");
};

TEST_F(InifuseTest, WithoutTwoFileNamesTheUsageGoesToStandardErrorAndNothingChanges)
{
    const std::string other = scratch.At("Other.ini");
    // Each row gives fewer than two usable names. Flags are not names wherever they stand, so the
    // last row has just one, and an argument that is empty, blank or a bare pair of quotes does
    // not count either.
    const TArgs cases[] = {{}, {update}, {update, "-a"}, {"-x", "-a"}, {"", update}, {"  ", update}, {"\"\"", update},
        {"-x", update, "-a"}};
    Put(update, "[Options]\nA=0\n");
    for (const TArgs& args : cases) {
        SCOPED_TRACE(args.size());
        const TProgramResult r = Run(args);
        // Exit code 2 means a wrong command line; a merge that was started and failed ends with 1.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.errors, kUsage);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(Get(update), "[Options]\nA=0\n");
    }
    // The listing shows that a refused command line leaves no new file behind, not even one named
    // after a flag.
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"UpdateWith.ini"}));
}

TEST_F(InifuseTest, MergesTheSectionsThatTheFlagSelects)
{
    // The sample holds one section of each kind the flags tell apart: a predefined one, an
    // ordinary one, one that starts with @, and the capture dictionary under another spelling and
    // with the key 7.
    const std::string sample = "[Options]\nA=1\nB=2\n[Mine]\nC=3\n[@Hist]\n0=x\n[capturedictionary]\n7=k,v\n";
    const std::string update0 = "[Options]\nA=0\nD=4\n";
    // A takes Existing's value in the place where it stood, D stays, and B, new to the section,
    // goes to its end. New sections follow after a blank line. The capture dictionary is merged
    // without any flag, its pair renumbered from 7 to 0.
    const std::string predefinedOnly = "[Options]\nA=1\nD=4\nB=2\n\n[CaptureDictionary]\n0=k,v\n";
    // The flag -x adds the @ sections to the predefined ones and does not replace them, so Options
    // is merged here as well.
    const std::string atSections = "[Options]\nA=1\nD=4\nB=2\n\n[@Hist]\n0=x\n\n[CaptureDictionary]\n0=k,v\n";
    const std::string allSections =
        "[Options]\nA=1\nD=4\nB=2\n\n[Mine]\nC=3\n\n[@Hist]\n0=x\n\n[CaptureDictionary]\n0=k,v\n";
    // Two rows deserve a closer look. In "names ignore case", the empty d= in Existing is still a
    // setting and replaces D=4. In the trimming row, only the first = separates key and value, so
    // E==x=y has the value "=x=y".
    struct Case {
        const char* name;
        TArgs flags;
        std::optional<std::string> existing, update, merged;
    } cases[] = {
        {"no flag: predefined sections only", {}, sample, update0, predefinedOnly},
        {"-x: the @ sections", {"-x"}, sample, update0, atSections},
        {"-a: all but the capture dictionary", {"-a"}, sample, update0, allSections},
        {"flags compare exactly", {"-X"}, sample, update0, predefinedOnly},
        {"another flag", {"-all"}, sample, update0, predefinedOnly},
        {"the first flag decides", {"-q", "-a"}, sample, update0, predefinedOnly},
        {"the first flag decides, -a", {"-a", "-x"}, sample, update0, allSections},
        {"a quoted flag", {"\"-x\""}, sample, update0, atSections},
        {"names ignore case, UpdateWith's spelling stays", {}, "[options]\na=1\nd=\n", "[Options]\nA=0\nD=4\n",
            "[Options]\nA=1\nD=\n"},
        // A value reads the same in both files: trimmed, one pair of
        // enclosing quotes gone, and a value that reads with a leading quote
        // protected by a pair of its own.
        {"values are trimmed, leading quotes kept", {},
            "[System]\nS=\"'single'\"\nP='plain'\nD=\"double\"\nM=\"a\" b\n  T =  padded  \nE==x=y\n", std::nullopt,
            "[System]\nS=\"'single'\"\nP=plain\nD=double\nM=\"\"a\" b\"\nT=padded\nE==x=y\n"},
        // Blanks inside quotes at a value's ends are part of the setting.
        {"blanks at a quoted value's ends are kept", {}, "[System]\nT='q\t'\nL=\" lead\"\n", "[System]\nT=x\n",
            "[System]\nT=\"q\t\"\nL=\" lead\"\n"},
        {"a missing Existing changes nothing", {"-a"}, std::nullopt, update0, update0},
        {"an empty Existing changes nothing", {"-a"}, "", "; note\n" + update0, "; note\n" + update0},
        {"a missing UpdateWith is made", {}, sample, std::nullopt,
            "[Options]\nA=1\nB=2\n\n[CaptureDictionary]\n0=k,v\n"},
        {"two missing files make nothing", {"-a"}, std::nullopt, std::nullopt, std::nullopt},
        {"comments and other sections of UpdateWith stay", {}, "[Options]\nA=1\n",
            "; top\n[Zeta]\nA=9\n\n[Options]\n; keep\nA=0\n\n[Last]\nL=1\n",
            "; top\n[Zeta]\nA=9\n\n[Options]\n; keep\nA=1\n\n[Last]\nL=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole files are compared as text, so the order of the lines, blank lines, comments and
        // the spelling of names are all part of the result.
        EXPECT_EQ(Merge(c.existing, c.update, c.flags), c.merged);
    }
}

TEST_F(InifuseTest, ThePredefinedSectionsAreTakenInTheirOrder)
{
    // Existing holds them backwards, each with a section besides that no
    // merge without a flag takes.
    std::string existingText, expected;
    // The sections are written back to front, so a program that followed the order of Existing
    // would fail. Names such as "Not Options" contain a predefined name and must still be left
    // out, since only a whole name counts.
    for (auto name = kPredefined.rbegin(); name != kPredefined.rend(); ++name)
        existingText += "[" + *name + "]\nkey=" + *name + "\n[Not " + *name + "]\nkey=no\n";
    // A blank line comes before each section except the first.
    for (const std::string& name : kPredefined)
        expected += (expected.empty() ? "[" : "\n[") + name + "]\nkey=" + name + "\n";
    EXPECT_EQ(Merge(existingText, std::nullopt), expected);
}

TEST_F(InifuseTest, AgreesWithConfigparser)
{
    // The texts hold what two INI readers could easily treat differently: blanks around a value, a
    // second = inside one, a colon in a path, blanks in key values, and WindowPos against
    // windowpos.
    const std::string existingText = "[Options]\nWindowPos=10 20 640 480\nTheme = dark \nDefine=A=1\n"
                                     "[C++ Options]\nHeaderExt=.h\nIncludePath=/usr/include:/opt/zorvane/include\n"
                                     "[@Recent Files]\n0=/home/u/one.zpj\n1=/home/u/two words.zpj\n"
                                     "[Mine]\nColor=red\n[@Another]\nx=1\n";
    const std::string updateText = "[Options]\nwindowpos=0 0 800 600\nNewOption=on\n[System]\nVersion=4.1\n"
                                   "[@Recent Files]\n2=/home/u/three.zpj\n[Mine]\nColor=blue\nSize=3\n";
    // The merge overwrites UpdateWith, so its first text is kept in a second file for configparser
    // to start from.
    const std::string before = scratch.At("before.ini");
    for (const char* flag : {"", "-x", "-a"}) {
        SCOPED_TRACE(flag);
        Put(before, updateText);
        // An empty flag means that the program gets no third argument at all. The merged text is
        // not needed here, because the script reads the file itself.
        Merge(existingText, updateText, *flag ? TArgs{flag} : TArgs{});
        // The script takes its arguments by position, so the empty flag is still passed. Without
        // it the first predefined name would be taken for the flag.
        TArgs args = {"-c", kConfigparserMerge, before, existing, update, flag};
        args.insert(args.end(), kPredefined.begin(), kPredefined.end());
        const TProgramResult python = RunProgram(ZRVN_PYTHON3_PROGRAM, args);
        ASSERT_EQ(python.exitCode, 0) << python.errors;
        const std::vector<std::string> lines = TextLines(python.output);
        // The first line is what configparser makes of the two files and the second what it reads
        // from the merged one. Both are dumped with sorted keys, so the order of keys and sections
        // plays no part.
        ASSERT_EQ(lines.size(), 2u) << python.output;
        EXPECT_EQ(lines[1], lines[0]);
        // The path is in an @ section, which only -x and -a take. The check proves that the flag
        // had an effect, which two equal lines alone would not show.
        EXPECT_EQ(lines[0].find("two words.zpj") != std::string::npos, *flag != '\0') << lines[0];
    }
}

TEST_F(InifuseTest, CaptureDictionaryPairsAreMergedAndRenumbered)
{
    // In the first row "nocomma" and ",emptyfirst" are dropped because a part is missing, while "
    // gamma ," stays as "gamma," with an empty second part. Existing's beta wins over both in
    // UpdateWith. Byte order puts capitals first, giving Alpha, Zed, alpha, beta, and Alpha and
    // alpha remain two pairs. Old keys play no part: "name=n,m" becomes 5. Within one file the
    // first of two equal names wins, so a,1 stays and a,2 goes.
    struct Case {
        const char* name;
        std::optional<std::string> existing, update, merged;
    } cases[] = {
        {"pairs of both files, Existing's winning, in byte order, empty parts dropped",
            "[CaptureDictionary]\n0=beta, B2\n1=Alpha,A1\n2=nocomma\n3=,emptyfirst\n4= gamma ,\n",
            "[CaptureDictionary]\n0=beta,old\n1=alpha,a\n2=Zed,z\n3=x,y\n4=w,v\n5=u,t\n6=stale\n7=beta,dup\n"
            "name=n,m\n",
            "[CaptureDictionary]\n0=Alpha,A1\n1=Zed,z\n2=alpha,a\n3=beta, B2\n4=gamma,\n5=n,m\n6=u,t\n7=w,v\n"
            "8=x,y\n"},
        {"no stale or duplicate pair survives", std::nullopt,
            "[CaptureDictionary]\n0=a,1\n1=a,2\n2=b,3\n3=odd\n01=c,4\n[After]\nk=v\n",
            "[CaptureDictionary]\n0=a,1\n1=b,3\n2=c,4\n[After]\nk=v\n"},
        {"only pairs without a second part leave the section empty", "[CaptureDictionary]\n0=one\n",
            "[CaptureDictionary]\n0=two\n1=three\n", "[CaptureDictionary]\n"},
        {"quotes and commas in the parts", "[CaptureDictionary]\n0='q',\"r\", s\n", "[CaptureDictionary]\n5=p,q,r\n",
            "[CaptureDictionary]\n0=\"'q',\"r\", s\"\n1=p,q,r\n"},
        {"Existing's pairs reach a missing UpdateWith", "[capturedictionary]\n9=k,v\n", std::nullopt,
            "[CaptureDictionary]\n0=k,v\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Merge(c.existing, c.update), c.merged);
    }
}

TEST_F(InifuseTest, LongValuesAndLargeSectionsMergeWhole)
{
    const std::string longValue(5000, 'v');
    std::string existingText = "[Options]\nLong=" + longValue + "\n";
    // UpdateWith already has an Options section, so it stays at the top of the result even though
    // the @ sections are merged before it. They are appended below in the order of Existing.
    std::string expected = existingText;
    for (int i = 0; i < 2000; ++i) {
        existingText += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
        expected += "Key" + std::to_string(i) + "=value " + std::to_string(i) + "\n";
    }
    // Section names far beyond a list of 16384 bytes, with -x.
    const std::string padding(40, 's');
    // The 500 names take 21,890 bytes together, counting the @, the 40 letters and the digits,
    // which is well past the 16384 named above.
    for (int i = 0; i < 500; ++i) {
        const std::string section = "[@" + padding + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
        existingText += section;
        expected += "\n" + section;
    }
    // The capture dictionary gets the long value too, since its pairs are split and written anew
    // and not copied like other settings.
    existingText += "[CaptureDictionary]\n0=first," + longValue + "\n";
    expected += "\n[CaptureDictionary]\n0=first," + longValue + "\n";
    // The -x sections come first, then Options: Options is written last.
    std::string merged = *Merge(existingText, "[Options]\nLong=short\n", {"-x"});
    // The sizes are compared first and the texts only as true or false, so a failure prints two
    // numbers and not two very large files.
    EXPECT_EQ(merged.size(), expected.size());
    EXPECT_TRUE(merged == expected);
}

TEST_F(InifuseTest, AFailedWriteNamesTheSectionAndKeyAndLeavesUpdateWithAsItWas)
{
    // "a]b" reads as a section name but cannot be written as one; the
    // section before it has been written into the working copy already.
    Put(existing, "[Alpha]\nk=v\n[a]b]\nkey=value\n[Options]\nA=1\n");
    const std::string updateText = "[Options]\nA=0\n";
    Put(update, updateText);
    // The flag -a is needed, because neither Alpha nor "a]b" is a predefined section and a plain
    // merge would pass over both.
    const TProgramResult r = Run({update, existing, "-a"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find(update), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("[a]b]"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("\"key\""), std::string::npos) << r.errors;
    // Not even Alpha, which could be written, may appear. The merge takes effect as a whole or not
    // at all.
    EXPECT_EQ(Get(update), updateText);
    // The listing would show a working copy left behind by the failed run.
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"Existing.ini", "UpdateWith.ini"}));
}

TEST_F(InifuseTest, FilesThatCannotBeReadOrWrittenFailTheMerge)
{
    Put(existing, "[Options]\nA=1\n");
    Put(update, "[Options]\nA=0\n");

    // UpdateWith in a folder that does not exist cannot be replaced.
    const std::string nowhere = scratch.At("missing/UpdateWith.ini");
    TProgramResult r = Run({nowhere, existing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.errors.find(nowhere), std::string::npos) << r.errors;
    // The program must not create the missing folder in order to write there.
    EXPECT_FALSE(fs::exists(scratch.At("missing")));

    // A folder is no file to read.
    fs::create_directory(scratch.At("folder.ini"));
    // The folder stands first for Existing and then for UpdateWith, so both reads are covered. In
    // the first round the good UpdateWith must also stay as it was.
    for (const TArgs& args : {TArgs{update, scratch.At("folder.ini")}, TArgs{scratch.At("folder.ini"), existing}}) {
        r = Run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.errors.find("can't read " + scratch.At("folder.ini")), std::string::npos) << r.errors;
        EXPECT_EQ(Get(update), "[Options]\nA=0\n");
    }
    EXPECT_EQ(scratch.Files(), (std::vector<std::string>{"Existing.ini", "UpdateWith.ini", "folder.ini"}));
}

TEST_F(InifuseTest, UpdateWithKeepsItsModeAndIsWrittenThroughALink)
{
    Put(existing, "[Options]\nA=1\n");
    Put(update, "[Options]\nA=0\n");
    // A file put in the place of another normally gets default permissions, so the program has to
    // carry the mode 0640 over to the new one.
    fs::permissions(update, fs::perms(0640));
    const std::string link = scratch.At("link.ini");
    fs::create_symlink(update, link);
    const TProgramResult r = Run({link, existing});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    // Replacing the path that was given would turn the link into a plain file and leave its target
    // unchanged. The link must survive and the new text must arrive in the file it points to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Get(update), "[Options]\nA=1\n");
    EXPECT_EQ(fs::status(update).permissions(), fs::perms(0640));
}

TEST_F(InifuseTest, FileNamesWithBlanksAndFurtherNames)
{
    const std::string folder = scratch.At("with blanks");
    fs::create_directory(folder);
    const std::string target = folder + "/Update With.ini";
    const std::string third = scratch.At("Third.ini");
    Put(existing, "[Options]\nA=1\n");
    Put(third, "[Options]\nA=3\n");
    // The first row has a third name, which is ignored. The second has quotes and outer blanks
    // that are not part of the names. The third puts both names into a single argument with no
    // blank between them, so the quotes alone must separate them.
    const TArgs cases[] = {
        {target, existing, third},
        {"\"" + target + "\"", "  " + existing + " ", "-x"},
        {"\"" + target + "\"\"" + existing + "\""},
    };
    for (const TArgs& args : cases) {
        SCOPED_TRACE(args[0]);
        // UpdateWith is written afresh for each row, otherwise the result of the first would let
        // the others pass without a merge.
        Put(target, "[Options]\nA=0\n");
        const TProgramResult r = Run(args);
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_EQ(Get(target), "[Options]\nA=1\n");
        EXPECT_EQ(Get(third), "[Options]\nA=3\n");
    }
}

// With one file on both sides every setting meets itself, so only the numbering can change. By
// byte order a gets 0 and b gets 1, while the lines keep their places: 3=b,2 becomes 1=b,2 and
// 1=a,1 becomes 0=a,1.
TEST_F(InifuseTest, OneFileAsBothOnlyRenumbersItsCaptureDictionary)
{
    Put(update, "[Options]\nA=1\n[CaptureDictionary]\n3=b,2\n1=a,1\n");
    const TProgramResult r = Run({update, update, "-a"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(Get(update), "[Options]\nA=1\n[CaptureDictionary]\n1=b,2\n0=a,1\n");
}

TEST_F(InifuseTest, BareNamesAreFilesOfThePerUserFolder)
{
    // The variable decides where the per-user folder lies, so pointing it into the scratch folder
    // keeps the test away from the user's real settings.
    TEnvOverride config("XDG_CONFIG_HOME", scratch.At("config"));
    const std::string folder = scratch.At("config/zorvane");
    Put(folder + "/Existing.ini", "[Options]\nA=1\n");
    Put(folder + "/UpdateWith.ini", "[Options]\nA=0\n");
    // The working folder is set to a different place from the per-user one, so the test can tell
    // which of the two a bare name refers to.
    TCwdOverride cwd(scratch.Path());
    const TProgramResult r = Run({"UpdateWith.ini", "Existing.ini"});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(Get(folder + "/UpdateWith.ini"), "[Options]\nA=1\n");
    // This path is UpdateWith.ini in the working folder, where a program that used the bare name
    // directly would have left its result.
    EXPECT_FALSE(Get(update));
}

}  // namespace
