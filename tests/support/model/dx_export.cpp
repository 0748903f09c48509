/*
 * Collects the class table into a reference list for the export engine, and evens out exported
 * text so that two exports can be compared.
 */
#include "support/model/dx_export.h"

#include <sstream>

#include "kernel/esp.h"
#include "model/classrecord.h"
#include "model/classref.h"
#include "model/database.h"
#include "model/dxwriter.h"

int ExportAllClasses(TZorvaneDatabase& db, const std::string& path, int& classes, ESP& failure)
{
    TClassRefList list;
    classes = 0;
    TZorvaneDatabaseTable* table = db.GetClassTable();
    for (int ok = table->MoveFirst(); ok; ok = table->MoveNext()) {
        if (!table->GetRecord())
            return failure.TheFailure(*table);
        const String name = db.GetClassRecord()->QualifiedName();
        // Class 7 named geo::TPoint gives the entry "+geo::TPoint@7".
        String entry("+");
        entry += name;
        entry += "@";
        entry << static_cast<unsigned long>(db.GetClassRecord()->cid);
        list.Add(entry.C_Str(), 1);
        ++classes;
    }
    // The loop ends on a move that fails, so the table's status is cleared before the engine runs.
    table->ClearError();
    TExportOptions options;
    options.OutputFile = path.c_str();
    options.Overwrite = Yes;
    TExportEngine engine(&db, &options, nullptr, 0);
    return engine.Run(&list) ? 1 : failure.TheFailure(engine);
}

std::string WithoutDataIds(const std::string& text)
{
    std::string out;
    std::istringstream lines(text);
    // A line "+Data:12" becomes "+Data:#", while the same text further along a line is kept. Every
    // line gets a newline, even a last one that had none.
    for (std::string line; std::getline(lines, line);)
        out += (line.rfind("+Data:", 0) == 0 ? std::string("+Data:#") : line) + "\n";
    return out;
}
