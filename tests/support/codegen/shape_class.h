// The fixture class of the C++ generator's tests: geo::TShape (class id 42)
// with everything the file layouts place around a class declaration.
//
//   - header "*.h" and source "*.cpp" (geo_TShape.h, geo_TShape.cpp);
//   - the build tag defined(USE_SHAPES) on the class;
//   - a description (with empty lines before and after, and a last line
//     without a line end) and a modification history;
//   - custom code in H0 to H3, S0 and S1 (H2 without a final line end);
//   - header includes: "geo/point.h" unguarded with a line comment, <vector>
//     guarded in the default style, "win/gdi.h" guarded in the Microsoft
//     style with the build tag WIN32 and a comment text;
//   - source includes: "geo/util.h" guarded in the Borland style, <cmath>
//     unguarded;
//   - one global data item (item 30), so that fracture generation writes one
//     data fracture file, geo_TShape/g02a001e.cpp.
#pragma once

#include "kernel/types.h"

class TZorvaneDatabase;
struct TClassRecord;

namespace shape {

constexpr ULONG32 kClassId = 42;
constexpr const char* kName = "geo::TShape";
constexpr const char* kListEntry = "+geo::TShape@42";
constexpr const char* kHeader = "geo_TShape.h";
constexpr const char* kSource = "geo_TShape.cpp";
constexpr const char* kFracture = "geo_TShape/g02a001e.cpp";
// The item ids of the class's texts.
enum : ULONG32 {
    kDescription = 100,
    kHistory = 101,
    kGdiComment = 102,
    kCustomH0 = 110,
    kCustomH1 = 111,
    kCustomH2 = 112,
    kCustomH3 = 113,
    kCustomS0 = 114,
    kCustomS1 = 115,
    kGlobalDatum = 30
};

// Adds the rows of the class to the repository, built with the class
// builder (support/model/class_builder.h), and answers the class row as
// stored (`cid` 0 when a row was refused). `modifyTime` is the class's
// modification time.
TClassRecord AddShapeClass(TZorvaneDatabase& db, LONG32 modifyTime);

}  // namespace shape
