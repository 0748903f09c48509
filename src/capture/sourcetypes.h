// The source types of the fleet intake program: what a file named by the user
// or by a project is taken for, by its extension alone.
//
// The extension (from the last dot of the file part) is lower-cased and
// looked up in one table, first match winning; a name without an extension is
// a header (system headers such as <string> have none). Everything else is
// unknown. The program adds headers and sources to a project, reads the file
// lists of its own projects and of Developer Studio projects, and refuses the
// rest with the type's name in the message.
#pragma once

enum class TFISourceType : int {
    Header = 0,
    Source = 1,
    Project = 2,    // a fleet intake project (".zcp")
    DevStudio = 3,  // a Developer Studio project (".dsp")
    Unknown = 4
};

// The type of `path` by its extension; a null path is a header (no extension).
TFISourceType FISourceTypeOf(const char* path);
// "header", "source", "Zorvane project", "Microsoft DevStudio project" or
// "unknown".
const char* FISourceTypeName(TFISourceType type);
// True for the two types a project lists and the analysis parses.
inline bool FIIsHeaderOrSource(TFISourceType type)
{
    return type == TFISourceType::Header || type == TFISourceType::Source;
}
