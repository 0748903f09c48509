// The fleet intake program's source types: every extension of the table, in
// any letter case, and the names the messages use.
#include <gtest/gtest.h>

#include "capture/sourcetypes.h"

namespace {

// Runs tables of literal rows through the source type functions: the first test maps a path to a
// type, the second maps a type to its name and tells whether it is a header or source. The tests
// share no fixture or state, so rows can be added to either table in any order.
TEST(FISourceTypes, ExtensionsMapToTheirTypes)
{
    // A null path or a file name without a dot counts as a header, like the extensionless standard
    // header string. An extension that is empty or not in the table gives Unknown.
    const struct {
        const char* path;
        TFISourceType type;
    } rows[] = {{"/p/a.zcp", TFISourceType::Project}, {"/p/a.ZCP", TFISourceType::Project},
        {"/p/a.dsp", TFISourceType::DevStudio}, {"/p/string", TFISourceType::Header}, {nullptr, TFISourceType::Header},
        {"/p/a.h", TFISourceType::Header}, {"/p/A.H", TFISourceType::Header}, {"/p/a.bh", TFISourceType::Header},
        {"/p/a.mh", TFISourceType::Header}, {"/p/a.hh", TFISourceType::Header}, {"/p/a.hpp", TFISourceType::Header},
        {"/p/a.hxx", TFISourceType::Header}, {"/p/a.ids", TFISourceType::Header}, {"/p/a.c", TFISourceType::Source},
        {"/p/a.bc", TFISourceType::Source}, {"/p/a.mc", TFISourceType::Source}, {"/p/a.cc", TFISourceType::Source},
        {"/p/a.Cpp", TFISourceType::Source}, {"/p/a.cxx", TFISourceType::Source}, {"/p/a.gc", TFISourceType::Source},
        {"/p/a.gcc", TFISourceType::Source}, {"/p/a.inl", TFISourceType::Source},
        // Only the last dot of the file part counts; a dot in a folder is none.
        {"/p/a.h.txt", TFISourceType::Unknown}, {"/p/dir.cpp/readme", TFISourceType::Header},
        {"/p/a.txt", TFISourceType::Unknown}, {"/p/a.", TFISourceType::Unknown}, {"/p/a.c++", TFISourceType::Unknown}};
    // EXPECT_ goes on after a failure, so the path in the message is what tells the failing row
    // from the others.
    for (const auto& row : rows)
        EXPECT_EQ(FISourceTypeOf(row.path), row.type) << (row.path ? row.path : "(null)");
}

TEST(FISourceTypes, NamesAndTheTypesAProjectLists)
{
    const struct {
        TFISourceType type;
        const char* name;
        bool listed;
    } rows[] = {{TFISourceType::Header, "header", true}, {TFISourceType::Source, "source", true},
        {TFISourceType::Project, "Zorvane project", false},
        {TFISourceType::DevStudio, "Microsoft DevStudio project", false}, {TFISourceType::Unknown, "unknown", false}};
    for (const auto& row : rows) {
        // Compares characters; EXPECT_EQ would compare two addresses.
        EXPECT_STREQ(FISourceTypeName(row.type), row.name);
        EXPECT_EQ(FIIsHeaderOrSource(row.type), row.listed) << row.name;
    }
}

}  // namespace
