/*
 * Assembles the row of one class with its texts and lists in a builder and stores them together at
 * the end. The builder numbers what it is given from the last IdsFrom on, so the order of the
 * calls decides the ids, and a text added in between shifts those after it away from the enum in
 * the header.
 */
#include "support/codegen/shape_class.h"

#include "model/classrecord.h"
#include "model/itemrecords.h"
#include "support/model/class_builder.h"

namespace shape {

TClassRecord AddShapeClass(TZorvaneDatabase& db, LONG32 modifyTime)
{
    TClassBuilder b(kClassId, kName);
    // A reference into the builder: what is assigned to `cls` below is part of the row that Store
    // writes.
    TClassRecord& cls = b.Class();
    // The texts get the ids the enum names, in its order.
    b.IdsFrom(kDescription);
    cls.iidDescription = b.Text("\n\nA shape of the geometry library.\n\n\nIts outline is drawn\nin one colour");
    cls.iidHistory = b.Text("12/14/26 ann  Created.\n12/15/26 bob  Outline added.\n");
    // Made before the include list because the row of "win/gdi.h" refers to it by id.
    const ULONG32 gdiComment = b.Text("The drawing calls of the platform.\n");
    b.IdsFrom(kCustomH0);
    cls.iidCustomH0 = b.Text("// Shapes are drawn by the geometry library.\n");
    cls.iidCustomH1 = b.Text("#define GEO_SHAPE_LIMIT 16\nenum { kShapeLimit = GEO_SHAPE_LIMIT };\n");
    cls.iidCustomH2 = b.Text("typedef TShape* PShape;");
    cls.iidCustomH3 = b.Text("// The shape header ends here.\n");
    cls.iidCustomS0 = b.Text("// The shape source.\n");
    cls.iidCustomS1 = b.Text("static int shapesDrawn = 0;\n");

    b.IdsFrom(10);
    cls.iidHeaderIncludesList = b.List(
        DAT_INCLUDEFILE, {TRow("geo/point.h").LineComment("points"), TRow("vector").Conditional(COND_DEFAULT).System(),
                             TRow("win/gdi.h").Conditional(COND_MICROSOFT).Tag("0WIN32").Comment(gdiComment)});
    b.IdsFrom(20);
    cls.iidSourceIncludesList =
        b.List(DAT_INCLUDEFILE, {TRow("geo/util.h").Conditional(COND_BORLAND), TRow("cmath").System()});
    // The fracture file's name depends on this number: class 42 is hex 2a and item 30 is hex 1e,
    // which gives g02a001e.cpp.
    b.IdsFrom(kGlobalDatum);
    cls.iidGlobalDataList = b.List(DAT_MEMBERDATA, {TRow("int $shapeCount")});

    cls.BuildTag("2USE_SHAPES");
    cls.tsCreateTime = cls.tsModifyTime = modifyTime;
    return b.Store(db) ? cls : TClassRecord();
}

}  // namespace shape
