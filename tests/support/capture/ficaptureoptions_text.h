// The fleet intake capture options printed as one line of text, item by item
// in their profile order, so that a test or fuzz target compares two sets of
// options (say, before a save and after loading it back) with one equality
// and shows every item when they differ. Texts are bracketed so that an empty
// one still shows.
#pragma once

#include <sstream>
#include <string>

#include "capture/ficaptureoptions.h"

inline std::string FICaptureOptionsText(const TFICaptureOptions& o)
{
    std::ostringstream s;
    s << o.saveSettings << ' ' << o.ProcessingStyle << ' ' << o.DeleteDxFile << ' ' << o.IncludeStyle << ' '
      << o.PredefinedStyle << ' ' << o.GuardStyle << ' ' << o.KeepSystemIncludes << ' ' << o.IndentSize << ' '
      << o.TabSize << ' ' << o.LookForClass << ' ' << o.ExistAction << ' ' << o.NoExistAction << ' '
      << o.PreserveClassIds << ' ' << o.HeaderNameStyle << ' ' << o.SourceNameStyle << " [" << o.HeaderNameExpr << "] ["
      << o.SourceNameExpr << "] [" << o.Keywords << "] [" << o.Owner << "] " << o.DxLevel << ' ' << o.ExportSkeletons
      << ' ' << o.CreateFunctionGroups;
    return s.str();
}
