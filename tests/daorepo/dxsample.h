// A DX file of many classes for the repository's import tests: every class
// with a base class, includes, a description, member functions with
// parameters and bodies, and data items, its texts holding quotes and
// multi-byte characters. Class i has the qualified name "Sample::C<i>" and
// `kSampleFunctions` functions and `kSampleData` data items, so a test can
// tell a class stored whole from one stored in part.
#pragma once

#include <string>

constexpr int kSampleFunctions = 4;
constexpr int kSampleData = 2;

inline std::string SampleClassDx(int i)
{
    const std::string n = std::to_string(i);
    std::string dx = "+DXLevel:2\n"
                     "+Class:\"Sample::C" +
                     n +
                     "\",Replace,Create\n"
                     "+ClassType:Class\n"
                     "+SourceFile:\"c" +
                     n +
                     ".cpp\"\n"
                     "+HeaderFile:\"c" +
                     n +
                     ".h\"\n"
                     "+Keywords:\"sample\"\n"
                     "+BaseClass:\"Sample::Base\",Public\n"
                     "+Description\n"
                     " Class " +
                     n +
                     ": a \"quoted\" word, \xC3\xA4 and \xE2\x82\xAC.\n"
                     " \n"
                     " The paragraph after an empty line.\n"
                     "+Include:\"base.h\",Sys,None\n"
                     "+SourceInclude:\"c" +
                     n + ".h\",,None\n";
    for (int f = 1; f <= kSampleFunctions; ++f) {
        const std::string k = std::to_string(f);
        dx += "+Function\n"
              "+Name:\"Draw" +
              k +
              "\"\n"
              "+ReturnType:\"int\"\n"
              "+Access:Public\n"
              "+FnType:Virtual\n"
              "+Const:Yes\n"
              "+Code\n"
              " return " +
              k +
              ";  // \xE2\x82\xAC\n"
              "+Parm:\"const char* $name\",\"the name\"\n"
              "+Parm:\"int $count\"\n"
              "+EndFunction\n";
    }
    for (int d = 1; d <= kSampleData; ++d) {
        dx += "+Data\n"
              "+Name:\"long $m_" +
              std::to_string(d) +
              "\"\n"
              "+Access:Private\n"
              "+EndData\n";
    }
    return dx + "+EndClass\n";
}

inline std::string SampleDx(int classes)
{
    std::string dx;
    for (int i = 1; i <= classes; ++i)
        dx += SampleClassDx(i);
    return dx;
}
