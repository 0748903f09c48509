/*
 * Fills a repository with one sample class: its texts, two lists of include files, a global datum
 * and the class row that points to them all. AddShapeClass writes the parts first and the class
 * row after them, then fills in the references and updates that row. The caller gets a copy of the
 * stored record, or a default one if a step fails.
 */
#include "support/shape_class.h"

#include "model/classrecord.h"
#include "model/database.h"
#include "model/itemrecords.h"
#include "support/repository_rows.h"

namespace shape {

namespace {

// Adds one link of an include list; next is the iid of the following entry, and 0 ends the list.
bool AddInclude(TZorvaneDatabase& db, ULONG32 iid, const char* name, CONDSTYLE style, int system, ULONG32 next,
    const char* tag = nullptr, const char* lineComment = nullptr, ULONG32 comment = 0)
{
    // The data table's one record object serves several kinds of row, so it is viewed here as an
    // include file and cleared of what the row before left in it.
    auto& row = static_cast<TIncludeFileRecord&>(*db.GetDataRecord());
    row.Clear();
    row.cid = kClassId;
    row.iid = iid;
    row.Name(name);
    row.Conditional(style);
    row.System(system);
    row.iidNext = next;
    row.BuildTag(tag);
    row.LineComment(lineComment);
    row.iidComment = comment;
    return db.GetDataTable()->AddRecord() != 0;
}

}  // namespace

bool AddText(TZorvaneDatabase& db, ULONG32 cid, ULONG32 iid, const std::string& text)
{
    return AddTextRow(db, cid, iid, text) != 0;
}

TClassRecord AddShapeClass(TZorvaneDatabase& db, LONG32 modifyTime)
{
    TClassRecord failed;
    // The chain stops at the first row that cannot be added. The header list runs 10, 11, 12 and
    // the source list 20, 21; the entry for 12 also refers to the comment text added above.
    const bool rows =
        AddText(db, kClassId, kDescription,
            "\n\nA shape of the geometry library.\n\n\nIts outline is drawn\nin one colour") &&
        AddText(db, kClassId, kHistory, "12/14/26 ann  Created.\n12/15/26 bob  Outline added.\n") &&
        AddText(db, kClassId, kGdiComment, "The drawing calls of the platform.\n") &&
        AddText(db, kClassId, kCustomH0, "// Shapes are drawn by the geometry library.\n") &&
        AddText(db, kClassId, kCustomH1, "#define GEO_SHAPE_LIMIT 16\nenum { kShapeLimit = GEO_SHAPE_LIMIT };\n") &&
        AddText(db, kClassId, kCustomH2, "typedef TShape* PShape;") &&
        AddText(db, kClassId, kCustomH3, "// The shape header ends here.\n") &&
        AddText(db, kClassId, kCustomS0, "// The shape source.\n") &&
        AddText(db, kClassId, kCustomS1, "static int shapesDrawn = 0;\n") &&
        AddInclude(db, 10, "geo/point.h", COND_NONE, 0, 11, nullptr, "points") &&
        AddInclude(db, 11, "vector", COND_DEFAULT, 1, 12) &&
        AddInclude(db, 12, "win/gdi.h", COND_MICROSOFT, 0, 0, "0WIN32", nullptr, kGdiComment) &&
        AddInclude(db, 20, "geo/util.h", COND_BORLAND, 0, 21) && AddInclude(db, 21, "cmath", COND_NONE, 1, 0);
    if (!rows)
        return failed;

    // The same record object again, now viewed as a member datum.
    auto& datum = static_cast<TMemberDataRecord&>(*db.GetDataRecord());
    datum.Clear();
    datum.cid = kClassId;
    datum.iid = kGlobalDatum;
    datum.Name("int $shapeCount");
    if (!db.GetDataTable()->AddRecord())
        return failed;

    if (!AddClassRow(db, kClassId, kName))
        return failed;
    // A reference to the database's own record, not a copy: the assignments below change what the
    // table will write.
    TClassRecord& cls = *db.GetClassRecord();
    cls.HeaderFile("*.h");
    cls.PrimaryFile("*.cpp");
    cls.BuildTag("2USE_SHAPES");
    cls.tsCreateTime = cls.tsModifyTime = modifyTime;
    cls.iidDescription = kDescription;
    cls.iidHistory = kHistory;
    cls.iidCustomH0 = kCustomH0;
    cls.iidCustomH1 = kCustomH1;
    cls.iidCustomH2 = kCustomH2;
    cls.iidCustomH3 = kCustomH3;
    cls.iidCustomS0 = kCustomS0;
    cls.iidCustomS1 = kCustomS1;
    // The class stores only the first iid of each list; the rest is reached through iidNext.
    cls.iidHeaderIncludesList = 10;
    cls.iidSourceIncludesList = 20;
    cls.iidGlobalDataList = kGlobalDatum;
    TZorvaneDatabaseTable& table = *db.GetClassTable();
    // The filled fields are kept apart while Seek finds the row, then put back into the record, so
    // that the update writes them whatever the search did to it.
    const TClassRecord stored = cls;
    if (!table.Seek(kClassId, 0))
        return failed;
    *db.GetClassRecord() = stored;
    if (!table.UpdateRecord())
        return failed;
    return stored;
}

}  // namespace shape
